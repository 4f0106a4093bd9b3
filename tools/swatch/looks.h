// Looks: how the values read back from the calls become pixels.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "options.h"
#include "render.h"

namespace swatch {

// What the calls gave: per pixel, the singles of the output slots in order.
struct Samples {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> values;
};

// The smallest and largest finite value, the first of equals; none if no
// value is finite. The extremes of parts of a set, in order, have the set's.
std::optional<std::pair<float, float>> finite_extremes(const std::vector<float>& values);

// The smallest and largest finite value; a flat or empty set gets a range
// of one around its value, so that it shows as mid grey.
Range auto_range(const Samples& samples);

// Each value v as (v - LO) / (HI - LO), in double precision, held as a single;
// with raw, the values themselves.
Image value_look(Samples samples, const Range& range, bool raw);
// A colour per distinct value, from a hash of its bits.
Image id_look(const Samples& samples);
// Two derivatives (dx, dy) give the height-field normal (-dx, -dy, 1), three
// give the gradient itself; the unit normal n shows as 0.5 + 0.5 n, red for x,
// green for y, blue for z.
Image normal_look(const Samples& samples);
// One row of samples drawn as curves, one per channel, with the range from
// the bottom to the top of an image of height rows.
Image graph_look(const Samples& samples, const Range& range, int height);

}  // namespace swatch
