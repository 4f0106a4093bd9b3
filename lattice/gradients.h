// Hash-selected gradient dot products in one to four dimensions. Components
// of +-1 and +-2 are applied by selection and sign change, without branches:
// the selecting bits come from a hash, so a branch would mispredict half the
// time.
#pragma once

#include <cstdint>

#include "lattice/lanes.h"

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

// The same gradients for four hashes at once, lane by lane. A vector
// comparison is all ones where it holds. Where a gradient takes the one of x
// and y that u is not, that one is u ^ x ^ y in bits.

inline Floats4 other_of(Floats4 u, Floats4 x, Floats4 y) {
    return __builtin_bit_cast(Floats4, __builtin_bit_cast(Ints4, u) ^ __builtin_bit_cast(Ints4, x) ^
                                           __builtin_bit_cast(Ints4, y));
}

// The sum u + 2v is formed in single precision, where the scalar grad2 forms
// it in double, with the same bits wherever |v| < 2^127: for single operands
// a sum rounded through double is the sum rounded once, double carrying more
// than twice the bits, and 2v is exact in single. No noise uses the gradient
// of a larger offset: the lattice noise's offsets lie in [0, 1], and a
// simplex corner that far off lies beyond its falloff.
inline Floats4 grad2(Ints4 hash, Floats4 x, Floats4 y) {
    const Ints4 h = hash & 7;
    const Floats4 u = select(h < 4, x, y);
    const Floats4 v = negate_if_bit<1>(other_of(u, x, y), h);
    return negate_if_bit<0>(u, h) + (v + v);
}

// (h | 2) == 14 holds for h 12 and 14 alone.
inline Floats4 grad3(Ints4 hash, Floats4 x, Floats4 y, Floats4 z) {
    const Ints4 h = hash & 15;
    const Floats4 u = select(h < 8, x, y);
    const Floats4 v = select(h < 4, y, select((h | 2) == 14, x, z));
    return negate_if_bit<0>(u, h) + negate_if_bit<1>(v, h);
}

inline Floats4 grad4(Ints4 hash, Floats4 x, Floats4 y, Floats4 z, Floats4 t) {
    const Ints4 h = hash & 31;
    const Floats4 u = select(h < 24, x, y);
    const Floats4 v = select(h < 16, y, z);
    const Floats4 w = select(h < 8, z, t);
    const Floats4 uv = negate_if_bit<0>(u, h) + negate_if_bit<1>(v, h);
    return uv + negate_if_bit<2>(w, h);
}

}  // namespace lattice
