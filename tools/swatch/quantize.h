// Image samples from mapped values, for PNG files and the explorer page's
// canvas alike.
#pragma once

#include <cstdint>

namespace swatch {

// A mapped value as a sample of maxval + 1 levels: round(v * maxval) for v
// in 0..1, 0 below (and for NaN), maxval above.
std::uint16_t quantize(float value, int maxval);

}  // namespace swatch
