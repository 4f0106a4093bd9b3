// Simplex noise in one to four dimensions: a signed value around 0, summed
// from the radially limited gradient contributions of the corners of the
// simplex (segment, triangle, tetrahedron, 4-simplex) that holds the point.
#pragma once

#include <array>

#include "simplex/simplex_corners.h"

namespace simplex {

float snoise1(float x);
inline float snoise2(float x, float y) { return corners::noise<2>({x, y}); }
inline float snoise3(float x, float y, float z) { return corners::noise<3>({x, y, z}); }
inline float snoise4(float x, float y, float z, float w) { return corners::noise<4>({x, y, z, w}); }
// NaN in any coordinate gives NaN. An infinite coordinate gives 0: in one
// dimension it lies on a lattice point, in more its offset is infinite at
// every corner, so every corner falls off. Every other input gives a finite
// value.

// The walk from corner 0 (all zeros) to corner N (all ones) of the simplex
// that holds a point, as the rank of each axis among the point's offsets from
// corner 0 of its skewed cell: corner m has a one on each axis of rank at
// least N - m, so the axis of rank N - 1 is stepped first.
template <int N>
using Ranks = std::array<int, N>;

// Of two equal offsets, y is stepped first.
Ranks<2> ranks2(float x0, float y0);
// Of two equal offsets, the earlier axis (x, y, z) is stepped first.
Ranks<3> ranks3(float x0, float y0, float z0);
// The rank-table row selected by six strict comparisons, so of two equal
// offsets the later axis (x, y, z, w) is stepped first.
Ranks<4> ranks4(float x0, float y0, float z0, float w0);

// Row `code` (0..63) of the rank table. The 24 codes that an ordering of four
// offsets produces hold the ranks of that ordering; the others are all zero
// and reached only through NaN offsets.
Ranks<4> rank_row(int code);

}  // namespace simplex
