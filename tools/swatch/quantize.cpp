#include "quantize.h"

#include <cmath>

namespace swatch {

std::uint16_t quantize(float value, int maxval) {
    if (!(value > 0)) return 0;
    if (value >= 1) return static_cast<std::uint16_t>(maxval);
    return static_cast<std::uint16_t>(std::lround(double(value) * maxval));
}

}  // namespace swatch
