// Simplex noise in two to four dimensions, its body in this header so that
// an entry point calling a noise compiles it inline. The corners of the
// simplex are evaluated in lanes (see lattice/simplex_cell.h).
#pragma once

#include "lattice/gradients.h"
#include "lattice/lanes.h"
#include "lattice/simplex_cell.h"

namespace simplex {

// For each comparison code of the four-dimensional walk, the rank of x, y, z
// and w among the four offsets (3 for the largest). Rows no ordering produces
// are zero, so a NaN offset still walks inside the cell.
extern const unsigned char rank_table[64][4];

namespace corners {

using lattice::Floats4;
using lattice::Ints4;
using lattice::SimplexCell;
using lattice::walk_ranks;

// The rank-table row selected by six strict comparisons, so of two equal
// offsets the later axis is stepped first.
inline void walk_ranks(SimplexCell<4>& s) {
    const float x0 = s.offset[0], y0 = s.offset[1], z0 = s.offset[2], w0 = s.offset[3];
    const int code = 32 * (x0 > y0) + 16 * (x0 > z0) + 8 * (y0 > z0) + 4 * (x0 > w0) + 2 * (y0 > w0) + (z0 > w0);
    for (int a = 0; a < 4; ++a) s.rank[a] = rank_table[code][a];
}

// The output scale of each dimension.
template <int N>
inline constexpr float kScale = N == 1 ? 0.25f : N == 2 ? 40.0f : N == 3 ? 32.0f : 27.0f;

inline Floats4 gradient(Ints4 hash, const Floats4 (&d)[2]) { return lattice::grad2(hash, d[0], d[1]); }
inline Floats4 gradient(Ints4 hash, const Floats4 (&d)[3]) { return lattice::grad3(hash, d[0], d[1], d[2]); }
inline Floats4 gradient(Ints4 hash, const Floats4 (&d)[4]) {
    return lattice::grad4(hash, d[0], d[1], d[2], d[3]);
}

// The contributions of the corners of group G. A corner beyond the falloff
// radius adds +0, the value skipping it would add; it is selected rather than
// branched on, because which corners fall off changes from point to point.
// Computing the gradient of such a corner is harmless.
template <int N, int G>
inline Floats4 contributions(const SimplexCell<N>& s) {
    const lattice::SimplexCorners<N> c = lattice::simplex_corners<N, G>(s);
    const Floats4 f2 = c.falloff * c.falloff;
    const Floats4 f4 = f2 * f2;
    const Floats4 g = gradient(lattice::simplex_corner_hashes<N, G>(s), c.offset);
    return lattice::select(c.falloff < 0.0f, Floats4{}, g * f4);
}

// The contributions added in corner order 0 to N, times the output scale.
template <int N>
inline float noise(const float (&p)[N]) {
    SimplexCell<N> s = lattice::locate_simplex(p);
    walk_ranks(s);
    const Floats4 c = contributions<N, 0>(s);
    float total = c[0];
    for (int m = 1; m <= N && m < 4; ++m) total = total + c[m];
    if constexpr (N == 4) total = total + contributions<N, 1>(s)[0];
    return total * kScale<N>;
}

}  // namespace corners
}  // namespace simplex
