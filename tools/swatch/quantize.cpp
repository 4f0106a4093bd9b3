#include "quantize.h"

namespace swatch {

// v * maxval is exact in double (24 by at most 16 significant bits), and so
// is its sum with 0.5, so truncating the sum rounds halves up as lround
// does, without lround's cost in WebAssembly's C library.
std::uint16_t quantize(float value, int maxval) {
    if (!(value > 0)) return 0;
    if (value >= 1) return static_cast<std::uint16_t>(maxval);
    return static_cast<std::uint16_t>(double(value) * maxval + 0.5);
}

}  // namespace swatch
