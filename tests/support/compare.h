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

// A result as a word to compare: its bits, every NaN as one quiet NaN.
inline std::uint64_t word(float v) { return std::isnan(v) ? 0x7fc00000u : __builtin_bit_cast(std::uint32_t, v); }
inline std::uint64_t word(double v) {
    return std::isnan(v) ? 0x7ff8000000000000u : __builtin_bit_cast(std::uint64_t, v);
}
inline std::uint64_t word(std::uint32_t v) { return v; }

}  // namespace testing_support
