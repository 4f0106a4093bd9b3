// Hash-selected gradient dot products in one to four dimensions. Components
// of +-1 and +-2 are applied by selection and sign change, without branches:
// the selecting bits come from a hash, so a branch would mispredict half the
// time.
#pragma once

#include <cstdint>

namespace lattice {

inline float negate_if(float v, int bit) {
    const std::uint32_t flip = static_cast<std::uint32_t>(bit != 0) << 31;
    return __builtin_bit_cast(float, __builtin_bit_cast(std::uint32_t, v) ^ flip);
}

inline float choose(bool take_a, float a, float b) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take_a);
    const std::uint32_t bits =
        (__builtin_bit_cast(std::uint32_t, a) & mask) | (__builtin_bit_cast(std::uint32_t, b) & ~mask);
    return __builtin_bit_cast(float, bits);
}

// Gradients 1..8 and -1..-8.
inline float grad1(int hash, float x) {
    const int h = hash & 15;
    const float g = negate_if(static_cast<float>(1 + (h & 7)), h & 8);
    return g * x;
}

// Gradients (+-1, +-2) and (+-2, +-1); the sum is formed in double.
inline float grad2(int hash, float x, float y) {
    const int h = hash & 7;
    const float u = choose(h < 4, x, y);
    const float v = choose(h < 4, y, x);
    return static_cast<float>(negate_if(u, h & 1) + 2.0 * negate_if(v, h & 2));
}

// The twelve edge directions of a cube, four of them twice.
inline float grad3(int hash, float x, float y, float z) {
    const int h = hash & 15;
    const float u = choose(h < 8, x, y);
    const float v = choose(h < 4, y, choose(h == 12 || h == 14, x, z));
    return negate_if(u, h & 1) + negate_if(v, h & 2);
}

// Three components +-1 and one zero: t for h 0..7, z for 8..15, y for 16..23,
// x for 24..31.
inline float grad4(int hash, float x, float y, float z, float t) {
    const int h = hash & 31;
    const float u = choose(h < 24, x, y);
    const float v = choose(h < 16, y, z);
    const float w = choose(h < 8, z, t);
    const float uv = negate_if(u, h & 1) + negate_if(v, h & 2);
    return uv + negate_if(w, h & 4);
}

}  // namespace lattice
