// Bitwise comparison of results: every NaN counts as one value, since its
// payload and sign depend on the order of operands, not on the formula.
#pragma once

#include <cmath>
#include <cstdint>

namespace testing_support {

inline bool same_bits(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           __builtin_bit_cast(std::uint32_t, a) == __builtin_bit_cast(std::uint32_t, b);
}

}  // namespace testing_support
