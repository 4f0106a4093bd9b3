// Classic gradient noise over one to four single-precision coordinates, and
// its periodic variants, which repeat with an integer period per axis. The
// plain noises are inline, so that the entry points built on them can
// compile them into their own bodies.
#pragma once

#include "lattice/gradient_noise.h"

namespace lattice {

inline float noise1(float x) { return gradient_noise::noise1(x, gradient_noise::PlainWrap{}); }
inline float noise2(float x, float y) { return gradient_noise::noise2(x, y, gradient_noise::PlainWrap{}); }
inline float noise3(float x, float y, float z) {
    return gradient_noise::noise3(x, y, z, gradient_noise::PlainWrap{});
}
inline float noise4(float x, float y, float z, float w) {
    return gradient_noise::noise4(x, y, z, w, gradient_noise::PlainWrap{});
}

// The same noises remapped to about 0..1, each bit for bit (n + 1) * 0.5 of
// the noise n above, with one rounding fewer on the way out.
inline float unit_noise1(float x) {
    return gradient_noise::noise1<gradient_noise::Unit>(x, gradient_noise::PlainWrap{});
}
inline float unit_noise2(float x, float y) {
    return gradient_noise::noise2<gradient_noise::Unit>(x, y, gradient_noise::PlainWrap{});
}
inline float unit_noise3(float x, float y, float z) {
    return gradient_noise::noise3<gradient_noise::Unit>(x, y, z, gradient_noise::PlainWrap{});
}
inline float unit_noise4(float x, float y, float z, float w) {
    return gradient_noise::noise4<gradient_noise::Unit>(x, y, z, w, gradient_noise::PlainWrap{});
}

// Each period is the tile size along its axis, in cells. Over non-negative
// cells the noise repeats every period; negative cells repeat among
// themselves. A period below 1 wraps every 256 cells, like the plain noise.
float pnoise1(float x, int px);
float pnoise2(float x, float y, int px, int py);
float pnoise3(float x, float y, float z, int px, int py, int pz);
float pnoise4(float x, float y, float z, float w, int px, int py, int pz, int pw);

}  // namespace lattice
