/*
 * Runs the walk step of the noises on bare offsets and returns its ranks, so a test exercises the
 * same code.
 */
#include "simplex/simplex_detail.h"

#include "simplex/simplex_corners.h"

namespace simplex {
namespace {

// The walk a noise takes, from offsets alone.
template <int N>
Ranks<N> ranks(const float (&offset)[N]) {
    lattice::SimplexCell<N> s{};
    for (int a = 0; a < N; ++a) s.offset[a] = offset[a];
    // Four dimensions use the rank-table overload in corners; two and three resolve to those
    // imported from lattice.
    corners::walk_ranks(s);
    Ranks<N> r;
    for (int a = 0; a < N; ++a) r[static_cast<std::size_t>(a)] = s.rank[a];
    return r;
}

}  // namespace

Ranks<2> ranks2(float x0, float y0) { return ranks<2>({x0, y0}); }
Ranks<3> ranks3(float x0, float y0, float z0) { return ranks<3>({x0, y0, z0}); }
Ranks<4> ranks4(float x0, float y0, float z0, float w0) { return ranks<4>({x0, y0, z0, w0}); }

Ranks<4> rank_row(int code) {
    // The index is unchecked; code 63, all six comparisons true, yields {3, 2, 1, 0}.
    const unsigned char* r = rank_table[code];
    return {r[0], r[1], r[2], r[3]};
}

}  // namespace simplex
