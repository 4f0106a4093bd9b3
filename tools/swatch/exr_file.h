// OpenEXR output, for baking: 32-bit float channels, Y for one channel and
// R, G, B for three. Built only where OpenEXR is found.
#pragma once

#include "atomic_file.h"
#include "render.h"

namespace swatch {

// Throws host::Error on failure.
void write_exr(AtomicFile& file, const Image& image);

}  // namespace swatch
