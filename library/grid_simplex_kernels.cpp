// Grid kernels of the simplex noise in two to four dimensions. The skew
// mixes the axes, so every sample is located, walked and summed as the batch
// kernels do it (simplex_cell-inl.h, simplex_kernels.cpp); what neighbouring
// samples share is their skewed cube, and with it the hashes of the cube's
// corners. Those are looked up once per cube, while a row stays in it, and
// each sample's walk picks its simplex's corners among them: the very hash
// values the batch kernels look up corner by corner. Rows that share no
// cubes, and those of four dimensions, are located and summed by the batch
// kernels' groups over the output, each vector given its rows' coordinates,
// where the rows are whole vectors or, beyond two dimensions, a vector or
// more; shorter rows take the blocks of positions.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "grid_simplex_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <algorithm>
#include <cstdint>

#include "grid.h"
#include "grid_blocks.h"
#include "grid_runs-inl.h"
#include "hwy/highway.h"
#include "lanes-inl.h"
#include "lattice/perm.h"
#include "paths.h"
#include "tables.h"
#include "simplex_cell-inl.h"
#include "simplex_sum-inl.h"

#ifndef SHADEOPS_GRID_SIMPLEX_ONCE
#define SHADEOPS_GRID_SIMPLEX_ONCE
namespace grid {
namespace simplex_grid {

// A cube of the skewed lattice, its cells wrapped to eight bits, and the
// hashes of its corners as their gradients' codes, corner sum over a of
// step(a) << a: the last axis looked up innermost, x outermost, as the
// simplex noise hashes a corner.
template <int N>
struct Cube {
    int cell[N];
    std::int32_t hash[1 << N];
};

// The hashes under the steps of axes A + 1 to N - 1 chosen (in corner,
// with their hash inner): both steps of axis A, then the axes before it.
// The last lookup, of x, gives the code of the hash's gradient (tables.h),
// widened with its sign, as the batch kernels take it.
template <int N, int A>
inline void cube_hashes(const int* cell, unsigned inner, int corner, std::int32_t* hash) {
    for (int step = 0; step < 2; ++step) {
        const unsigned index = static_cast<unsigned>(cell[A]) + static_cast<unsigned>(step) + inner;
        if constexpr (A == 0) {
            hash[corner | step] = static_cast<std::int8_t>(batch_tables::tables.gradient_code[N - 2][index & 255]);
        } else {
            cube_hashes<N, A - 1>(cell, lattice::perm[index], corner | step << A, hash);
        }
    }
}

template <int N>
inline void make_cube(const int* cell, Cube<N>& c) {
    for (int a = 0; a < N; ++a) c.cell[a] = cell[a];
    cube_hashes<N, N - 1>(cell, 0, 0, c.hash);
}

// A cube's wrapped cells packed in one word, x in the lowest byte.
inline std::uint32_t key_of(const int* cell, int n) {
    std::uint32_t key = 0;
    for (int a = n - 1; a >= 0; --a) key = key << 8 | static_cast<std::uint32_t>(cell[a]);
    return key;
}

// The two cubes met last: the cells of a row's samples only grow along it
// (the skew adds a multiple of the growing sum to every axis), so a row
// walks from cube to cube, and a vector of samples meets one or two of them,
// now and then more.
template <int N>
struct Cubes {
    Cube<N> cube[2];
    std::uint32_t key[2] = {~0u, ~0u};
    // The slot of the cube of cell, whose key is k, looked up into the slot
    // other than keep when it is not held.
    int of(std::uint32_t k, const int* cell, int keep) {
        if (key[0] == k) return 0;
        if (key[1] == k) return 1;
        const int slot = keep == 0 ? 1 : 0;
        make_cube<N>(cell, cube[slot]);
        key[slot] = k;
        return slot;
    }
};

}  // namespace simplex_grid
}  // namespace grid
#endif  // SHADEOPS_GRID_SIMPLEX_ONCE

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
namespace sg = grid::simplex_grid;

#if SHADEOPS_VECTOR_KERNELS

// The hash of corner m of a cube for every lane, by the lanes' walks. The
// ranks of a walk are always a permutation of 0 to N - 1, NaN offsets
// included, so corner m steps the axes of rank at least N - m: in two
// dimensions corner 1 steps x or y; in three, corner 1 the axis of rank 2
// and corner 2 all but the axis of rank 0.
template <int N>
HWY_INLINE VI CubeCorner(const sg::Cube<N>& c, const Vectors<DI, N>& rank, int m) {
    const DI di;
    if (m == 0) return hn::Set(di, c.hash[0]);
    if (m == N) return hn::Set(di, c.hash[(1 << N) - 1]);
    const auto is = [&](int a, int r) { return hn::Eq(rank[a], hn::Set(di, r)); };
    if constexpr (N == 2) {
        return hn::IfThenElse(is(0, 1), hn::Set(di, c.hash[1]), hn::Set(di, c.hash[2]));
    } else {
        const int r = m == 1 ? 2 : 0;
        const int x = m == 1 ? 1 : 6, y = m == 1 ? 2 : 5, z = m == 1 ? 4 : 3;
        return hn::IfThenElse(is(0, r), hn::Set(di, c.hash[x]),
                              hn::IfThenElse(is(1, r), hn::Set(di, c.hash[y]), hn::Set(di, c.hash[z])));
    }
}

// The corner hashes of one vector of samples, located and walked, whose
// wrapped cells are cell: from the cubes of the first and the last lane,
// or, where the lanes meet more cubes, cube by cube, from the first lane not
// yet served, each cube serving the lanes in it.
template <int N>
HWY_INLINE void CornerHashes(const Vectors<DI, N>& rank, const Vectors<DI, N>& cell, sg::Cubes<N>& cubes,
                             std::int32_t (*hash)[kGroupLanes], std::size_t at) {
    const DI di;
    const std::size_t lanes = hn::Lanes(di);
    VI packed = cell[N - 1];
    for (int a = N - 2; a >= 0; --a) packed = hn::Or(hn::ShiftLeft<8>(packed), cell[a]);
    HWY_ALIGN std::int32_t keys[hn::MaxLanes(DI())];
    hn::Store(packed, di, keys);
    const auto cells_of = [&](std::uint32_t key, int* c) {
        for (int a = 0; a < N; ++a) c[a] = static_cast<int>((key >> (8 * a)) & 255);
    };
    const std::uint32_t key_a = static_cast<std::uint32_t>(keys[0]), key_b = static_cast<std::uint32_t>(keys[lanes - 1]);
    const auto in_a = hn::Eq(packed, hn::Set(di, keys[0]));
    const auto in_b = hn::Eq(packed, hn::Set(di, keys[lanes - 1]));
    if (HWY_LIKELY(hn::AllTrue(di, hn::Or(in_a, in_b)))) {
        int c[N];
        cells_of(key_a, c);
        const int slot_a = cubes.of(key_a, c, -1);
        cells_of(key_b, c);
        const int slot_b = cubes.of(key_b, c, slot_a);
        const sg::Cube<N>& a = cubes.cube[slot_a];
        const sg::Cube<N>& b = cubes.cube[slot_b];
        for (int m = 0; m <= N; ++m) {
            hn::Store(hn::IfThenElse(in_a, CubeCorner(a, rank, m), CubeCorner(b, rank, m)), di, hash[m] + at);
        }
        return;
    }
    Vectors<DI, N + 1> h;
    auto left = hn::FirstN(di, lanes);
    for (bool first_cube = true; !hn::AllFalse(di, left); first_cube = false) {
        const std::int32_t key = keys[hn::FindFirstTrue(di, left)];
        const auto in = hn::Eq(packed, hn::Set(di, key));
        int c[N];
        cells_of(static_cast<std::uint32_t>(key), c);
        const sg::Cube<N>& cube = cubes.cube[cubes.of(static_cast<std::uint32_t>(key), c, -1)];
        for (int m = 0; m <= N; ++m) {
            const VI corner = CubeCorner(cube, rank, m);
            h.Set(m, first_cube ? corner : hn::IfThenElse(in, corner, h[m]));
        }
        left = hn::AndNot(in, left);
    }
    for (int m = 0; m <= N; ++m) hn::Store(h[m], di, hash[m] + at);
}

// A group of kGroup vectors of one row, located and walked, held in memory
// between the hashes and the corners as the batch kernel holds its groups.
template <int N>
struct Group {
    HWY_ALIGN float offset[N][kGroupLanes];
    HWY_ALIGN std::int32_t rank[N][kGroupLanes];
    HWY_ALIGN std::int32_t hash[N + 1][kGroupLanes];
};

// Vectors 0 to count - 1 of a group from x, the row's other coordinates
// other, into out.
template <int N>
HWY_INLINE void SimplexVectors(const float* x, const float* other, int count, sg::Cubes<N>& cubes, float* out) {
    const DF df;
    const DI di;
    const std::size_t lanes = hn::Lanes(df);
    Group<N> g;
    for (int k = 0; k < count; ++k) {
        const std::size_t at = k * lanes;
        Vectors<DF, N> point;
        point.Set(0, hn::LoadU(df, x + at));
        for (int a = 1; a < N; ++a) point.Set(a, hn::Set(df, other[a]));
        SimplexLanes<N> s;
        Vectors<DI, N> cell;
        LocateSimplex(point, s.offset, cell);
        Walk(s);
        for (int a = 0; a < N; ++a) {
            hn::Store(s.offset[a], df, g.offset[a] + at);
            hn::Store(s.rank[a], di, g.rank[a] + at);
        }
        CornerHashes(s.rank, cell, cubes, g.hash, at);
    }
    for (int k = 0; k < count; ++k) {
        const std::size_t at = k * lanes;
        SimplexLanes<N> s;
        Vectors<DI, N + 1> hash;
        for (int a = 0; a < N; ++a) {
            s.offset.Set(a, hn::Load(df, g.offset[a] + at));
            s.rank.Set(a, hn::Load(di, g.rank[a] + at));
        }
        for (int m = 0; m <= N; ++m) hash.Set(m, hn::Load(di, g.hash[m] + at));
        hn::StoreU(SnoiseLanes(s, hash), df, out + at);
    }
}

template <int N>
void SimplexGrid(const float* const* axis, const std::size_t* count, float* out) {
    const std::size_t lanes = hn::Lanes(DF()), group = kGroup * lanes;
    const std::size_t nx = count[0];
    std::size_t rows = 1;
    for (int k = 1; k < N; ++k) rows *= count[k];
    std::size_t index[N] = {};
    sg::Cubes<N> cubes;
    // The row's cut end repeats its last coordinate, which meets no further
    // cube. The buffers are sized for the largest vectors; a group is kGroup
    // vectors of the run-time lanes, on SVE often fewer.
    HWY_ALIGN float xs[kGroupLanes], tail[kGroupLanes];
    const std::size_t whole = nx / group * group;
    const std::size_t rest = nx - whole;
    const int rest_vectors = static_cast<int>((rest + lanes - 1) / lanes);
    std::fill_n(xs, group, axis[0][nx - 1]);
    std::copy(axis[0] + whole, axis[0] + nx, xs);
    for (std::size_t r = 0; r < rows; ++r) {
        float other[N];
        for (int a = 1; a < N; ++a) other[a] = axis[a][index[a]];
        float* o = out + r * nx;
        for (std::size_t i = 0; i < whole; i += group) SimplexVectors<N>(axis[0] + i, other, kGroup, cubes, o + i);
        if (rest != 0) {
            SimplexVectors<N>(xs, other, rest_vectors, cubes, tail);
            std::copy(tail, tail + rest, o + whole);
        }
        for (int k = 1; k < N && ++index[k] == count[k]; ++k) index[k] = 0;
    }
}

// Whether neighbouring samples share cubes: the x axis steps through its
// cells in runs of at least a vector's lanes, over rows of a group or
// more.
HWY_INLINE bool WorthSharing(const float* x, std::size_t nx) {
    const std::size_t lanes = hn::Lanes(DF());
    if (nx < kGroup * lanes) return false;
    return CellRunsAtMost(x, nx, nx / lanes);
}

// Rows of a vector or more that share no cubes: the batch kernels' groups
// over the samples in the output's order, so that no block of positions is
// filled. Each vector loads its x from its row, or where it crosses into the
// next row from a copy of the row's last and first lanes. With
// kWholeVectors (rows of whole vectors), a vector's other coordinates are its
// row's in every lane; otherwise they are its rows' values, blended at a
// crossing and loaded from the vector's own lanes. The last group, where the
// samples end inside it, is kept to its samples.
template <int N, bool kWholeVectors>
void PlainRows(const float* const* axis, const std::size_t* count, float* out) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df), group = kGroup * lanes;
    const std::size_t nx = count[0];
    std::size_t samples = 1;
    for (int a = 0; a < N; ++a) samples *= count[a];
    HWY_ALIGN float seam[2 * hn::MaxLanes(DF())];
    std::copy(axis[0] + nx - lanes, axis[0] + nx, seam);
    std::copy(axis[0], axis[0] + lanes, seam + lanes);
    // The next vector's first sample, by its index on every axis.
    std::size_t index[N] = {};
    HWY_ALIGN float tail[kGroupLanes];
    for (std::size_t first = 0; first < samples; first += group) {
        const std::size_t left = std::min(group, samples - first);
        const int vectors = static_cast<int>((left + lanes - 1) / lanes);
        const float* x[kGroup];
        float row[kGroup][N];
        HWY_ALIGN float other[kGroup][N][kWholeVectors ? 1 : hn::MaxLanes(DF())];
        for (int k = 0; k < kGroup; ++k) {
            if (k == vectors) {
                // Past the samples, the last vector again.
                for (; k < kGroup; ++k) {
                    x[k] = x[k - 1];
                    std::copy(row[k - 1] + 1, row[k - 1] + N, row[k] + 1);
                    if constexpr (!kWholeVectors) {
                        for (int a = 1; a < N; ++a) hn::Store(hn::Load(df, other[k - 1][a]), df, other[k][a]);
                    }
                }
                break;
            }
            const std::size_t i = index[0], in_row = std::min(lanes, nx - i);
            x[k] = in_row == lanes ? axis[0] + i : seam + (i + lanes - nx);
            for (int a = 1; a < N; ++a) row[k][a] = axis[a][index[a]];
            index[0] += lanes;
            if (index[0] >= nx) {
                index[0] -= nx;
                for (int a = 1; a < N && ++index[a] == count[a]; ++a) {
                    if (a + 1 < N) index[a] = 0;
                }
            }
            if constexpr (!kWholeVectors) {
                for (int a = 1; a < N; ++a) {
                    // Past the last row, the lanes are not kept.
                    const float next =
                        in_row == lanes || index[N - 1] == count[N - 1] ? row[k][a] : axis[a][index[a]];
                    const auto v = hn::IfThenElse(hn::FirstN(df, in_row), hn::Set(df, row[k][a]), hn::Set(df, next));
                    hn::Store(v, df, other[k][a]);
                }
            }
        }
        SimplexGroup<N> g;
        LocateGroupOf<N, true>(
            [&](int a, int k) {
                if (a == 0) return hn::LoadU(df, x[k]);
                return kWholeVectors ? hn::Set(df, row[k][a]) : hn::Load(df, other[k][a]);
            },
            g);
        if (left == group) {
            SnoiseOfGroup<N>(g, out + first);
        } else {
            SnoiseOfGroup<N>(g, tail);
            std::copy(tail, tail + left, out + first);
        }
    }
}

// Rows that share cubes take SimplexGrid (not in four dimensions, where
// picking a lane's corner among sixteen costs more than the lookups it
// saves); rows of whole vectors, and in three and four dimensions any rows
// of a vector or more, take PlainRows.
template <int N>
HWY_INLINE bool TrySimplexGrid(const float* const* axis, const std::size_t* count, float* out) {
    if constexpr (N < 4) {
        if (WorthSharing(axis[0], count[0])) {
            SimplexGrid<N>(axis, count, out);
            return true;
        }
    }
    // Which form is faster was measured: in four dimensions the vectors' own
    // lanes, even for rows of whole vectors; in two, rows that are not whole
    // vectors are too little work per sample to pay for blending y at each
    // row's end, and take the blocks.
    const std::size_t lanes = hn::Lanes(DF());
    if (count[0] < lanes || (N == 2 && count[0] % lanes != 0)) return false;
    if constexpr (N < 4) {
        if (count[0] % lanes == 0) {
            PlainRows<N, true>(axis, count, out);
            return true;
        }
    }
    PlainRows<N, false>(axis, count, out);
    return true;
}

#else

template <int N>
HWY_INLINE bool TrySimplexGrid(const float* const*, const std::size_t*, float*) {
    return false;
}

#endif  // SHADEOPS_VECTOR_KERNELS

// Each returns false, computing nothing, where the blocks of the batch
// functions are to be taken instead.
bool SimplexGrid2(const float* const* axis, const std::size_t* count, float* out) {
    return TrySimplexGrid<2>(axis, count, out);
}
bool SimplexGrid3(const float* const* axis, const std::size_t* count, float* out) {
    return TrySimplexGrid<3>(axis, count, out);
}
bool SimplexGrid4(const float* const* axis, const std::size_t* count, float* out) {
    return TrySimplexGrid<4>(axis, count, out);
}

}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace batch {
HWY_EXPORT(SimplexGrid2);
HWY_EXPORT(SimplexGrid3);
HWY_EXPORT(SimplexGrid4);
}  // namespace batch

namespace grid {

void snoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    const float* const axis[] = {x, y};
    const std::size_t count[] = {nx, ny};
    if (!batch::scalar_taken() && HWY_DYNAMIC_DISPATCH(batch::SimplexGrid2)(axis, count, out)) return;
    blocks::snoise2(x, nx, y, ny, out);
}
void snoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             float* out) {
    const float* const axis[] = {x, y, z};
    const std::size_t count[] = {nx, ny, nz};
    if (!batch::scalar_taken() && HWY_DYNAMIC_DISPATCH(batch::SimplexGrid3)(axis, count, out)) return;
    blocks::snoise3(x, nx, y, ny, z, nz, out);
}
void snoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, float* out) {
    const float* const axis[] = {x, y, z, w};
    const std::size_t count[] = {nx, ny, nz, nw};
    if (!batch::scalar_taken() && HWY_DYNAMIC_DISPATCH(batch::SimplexGrid4)(axis, count, out)) return;
    blocks::snoise4(x, nx, y, ny, z, nz, w, nw, out);
}

}  // namespace grid
#endif  // HWY_ONCE
