// What a row is shown as when nothing else is asked for, in the gallery and
// by render to a PNG: the derivatives it writes as a normal map, else the
// last result it writes through an argument (an identifier in false colour),
// else its result, drawn as a graph when the row takes one coordinate.
#pragma once

#include <vector>

#include "binding.h"
#include "render.h"

namespace swatch {

// The slots the gallery shows for the row.
std::vector<int> shown_outputs(const Binding& binding);

// The look that suits those slots: normals for derivatives only, ids for the
// identifier alone, a graph for a row of one coordinate, else value.
Look shown_look(const Binding& binding, const std::vector<int>& outputs);

}  // namespace swatch
