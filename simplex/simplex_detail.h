// The walks of the simplex noises, from offsets alone, and the rows of the
// four-dimensional rank table: internals that the noises compute inline,
// exposed for the tests, which check them against the ordering they stand
// for. The noises never call these.
#pragma once

#include <array>

namespace simplex {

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
