// Grid kernels of the classic gradient noise and its periodic variants. The
// noise is separable up to its blends: each axis's cells, offsets and fade
// weight depend on that axis's coordinate alone, and the hash of a corner
// nests the axes after x innermost, perm[x cell + perm[y cell + ...]]. So the
// x axis is taken apart once per chunk of it, the inner hashes once per row,
// the corner hashes once per run of samples in one x cell, and what is left
// per sample is each corner's gradient and the blends, over x in vectors, in
// the scalar code's operations and order.
//
// Where x changes cell at almost every sample there are no runs to share:
// then each sample looks up only its corners' outermost hashes, perm[x cell
// + inner hash], the batch kernels' way, a group of vectors at a time, and
// blends as they do; the axes' cells, offsets and fade weights and the inner
// hashes are still found once per chunk and once per row. Rows shorter than
// half a group of vectors go several to a group, each of its vectors one
// row's, with that row's inner hashes in its lanes.
//
// Within a run a corner's hash is fixed, and with it which offsets its
// gradient takes: the gradient is the sample's x offset, sign flipped or
// not, doubled or not, or replaced by -0, plus a sum of the row's other
// offsets that is the same for the whole run. Adding -0 leaves every value
// as it is, and addition is commutative, so this is the scalar gradient bit
// for bit.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "grid_lattice_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "grid.h"
#include "grid_blocks.h"
#include "hwy/highway.h"
#include "lanes-inl.h"
#include "lattice/gradient_noise.h"
#include "lattice/perm.h"
#include "paths.h"

#ifndef SHADEOPS_GRID_LATTICE_ONCE
#define SHADEOPS_GRID_LATTICE_ONCE
namespace grid {
namespace lattice_grid {

namespace gn = lattice::gradient_noise;
using lattice::Floats4;
using lattice::Ints4;

constexpr std::uint32_t kSign = 0x80000000u;

inline float flip(float v, int bit) { return __builtin_bit_cast(float, __builtin_bit_cast(std::uint32_t, v) ^ (bit ? kSign : 0u)); }
inline float bits(std::uint32_t b) { return __builtin_bit_cast(float, b); }

// The wrap of every axis of a noise of N axes, as the scalar noise has it.
template <class Wrap>
struct Wraps;
template <>
struct Wraps<gn::PlainWrap> {
    explicit Wraps(const int*) {}
    gn::PlainWrap axes() const { return {}; }
};
template <>
struct Wraps<gn::PeriodicWrap> {
    explicit Wraps(const int* p) : period{p[0], p[1], p[2], p[3]} {}
    gn::PeriodicWrap axes() const { return gn::PeriodicWrap(Ints4{period[1], period[2], period[3], 256}); }
    int period[4];
};

// The cell on side s of an axis as the scalar noise indexes perm with it:
// under the plain wrap the i0 cell plus s (perm is stored twice).
template <class Wrap>
inline int side_cell(const gn::Axes& a, int s, int k) {
    return static_cast<int>(gn::cell<Wrap>(a, s, k));
}

// The corners' gradients over a run: each corner's hash, as far as the
// gradient tells hashes apart, corner c's gradient being ((x & keep) ^
// sign) * twice + k + k2 in the form each dimension needs (see Gradient
// below), keep, sign and twice by the hash alone (XParts), k and k2 by the
// hash and the row (Row).
template <int N>
struct Corners {
    int hash[1 << N];
};

// How the gradient of hash h takes the offsets, for N axes: x or not, with
// which sign, doubled or not, and the rest as neg(o[i1], s1) + neg(o[i2],
// s2), plus neg(o[i3], s3) in four dimensions, where o[0] is -0, which
// added leaves a value as it is. The scalar gradients of lattice/gradients.h
// (the four-lane forms) taken apart:
//  2-D neg(u, 1) + (v + v), u = x below 4, else y, v the other;
//  3-D neg(u, 1) + neg(v, 2), u = x below 8, else y; v = y below 4, x at 12
//      and 14, else z;
//  4-D (neg(u, 1) + neg(v, 2)) + neg(w, 4), u = x below 24, else y; v = y
//      below 16, else z; w = z below 8, else t.
struct Use {
    bool keep, x_sign, twice;
    int i1, s1, i2, s2, i3, s3;
};

template <int N>
constexpr Use use_of(int h) {
    Use u{true, false, false, 0, 0, 0, 0, 0, 0};
    if (N == 2) {
        if (h < 4) {
            u.x_sign = h & 1;
            u.i1 = u.i2 = 1;
            u.s1 = u.s2 = h & 2;
        } else {
            u.x_sign = h & 2;
            u.twice = true;
            u.i1 = 1;
            u.s1 = h & 1;
        }
    } else if (N == 3) {
        if (h < 8) {
            u.x_sign = h & 1;
            u.i1 = h < 4 ? 1 : 2;
            u.s1 = h & 2;
        } else if ((h | 2) == 14) {
            u.x_sign = h & 2;
            u.i1 = 1;
            u.s1 = h & 1;
        } else {
            u.keep = false;
            u.i1 = 1;
            u.s1 = h & 1;
            u.i2 = 2;
            u.s2 = h & 2;
        }
    } else {
        u.i3 = h < 8 ? 2 : 3;
        u.s3 = h & 4;
        if (h < 24) {
            u.x_sign = h & 1;
            u.i1 = h < 16 ? 1 : 2;
            u.s1 = h & 2;
        } else {
            u.keep = false;
            u.i1 = 1;
            u.s1 = h & 1;
            u.i2 = 2;
            u.s2 = h & 2;
        }
    }
    return u;
}

// The hashes a gradient tells apart: 8, 16 or 32.
template <int N>
inline constexpr int kHashes = N == 2 ? 8 : N == 3 ? 16 : 32;

// The parts of the gradient of every hash that depend on the hash alone:
// the mask on x, the sign on x (the sign of -0 where x is not taken) and
// the factor on x, as bits.
template <int N>
struct XParts {
    std::uint32_t keep[kHashes<N>], sign[kHashes<N>], twice[kHashes<N>];
    constexpr XParts() : keep{}, sign{}, twice{} {
        for (int h = 0; h < kHashes<N>; ++h) {
            const Use u = use_of<N>(h);
            keep[h] = u.keep ? ~0u : 0u;
            sign[h] = u.x_sign || !u.keep ? kSign : 0u;
            twice[h] = u.twice ? 0x40000000u : 0x3f800000u;
        }
    }
};
template <int N>
inline constexpr XParts<N> kXParts{};

// The x axis of a chunk: per sample the two offsets, the fade weight and
// the two cells (wrapped to eight bits); per run of samples in one cell, its
// start and cells, where the runs are taken. Padded to a whole group of
// vectors of the widest target (four of 2048 bits).
constexpr std::size_t kChunk = 1024;
constexpr std::size_t kPad = 256;

struct XAxis {
    float offset[2][kChunk + kPad];
    float fade[kChunk + kPad];
    std::uint8_t cell[2][kChunk + kPad];
    std::uint32_t run_start[kChunk + 1];
    int run_cell[2][kChunk];
    std::size_t runs;
};

// Under the plain wrap a wrapped i1 cell of 0 indexes perm as the i0 cell
// 255 plus one does, perm being stored twice.
inline void list_runs(std::size_t n, XAxis& a) {
    a.runs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || a.cell[0][i] != a.cell[0][i - 1] || a.cell[1][i] != a.cell[1][i - 1]) {
            a.run_start[a.runs] = static_cast<std::uint32_t>(i);
            a.run_cell[0][a.runs] = a.cell[0][i];
            a.run_cell[1][a.runs] = a.cell[1][i];
            ++a.runs;
        }
    }
    a.run_start[a.runs] = static_cast<std::uint32_t>(n);
}

// A row's axes after x: their sides' offsets, fade weights, and the inner
// hashes perm[y cell + perm[z cell + ...]] of every combination of sides,
// side of axis k at bit N - 1 - k.
template <int N>
struct Row {
    float offset[2][4];
    float fade[4];
    int inner[1 << (N - 1)];
};

// One coordinate of axis k after x, taken apart as make_row takes it: its
// sides' offsets, its fade weight and the cells its sides index perm with.
struct AxisPart {
    float offset[2];
    float fade;
    int side[2];
};

template <class Wrap>
inline AxisPart part_of(float c, int k, const Wraps<Wrap>& wraps) {
    Floats4 v{};
    v[k - 1] = c;
    const gn::Axes a = gn::make_axes(v, wraps.axes());
    AxisPart p;
    for (int s = 0; s < 2; ++s) {
        p.offset[s] = a.offset[s][k - 1];
        p.side[s] = side_cell<Wrap>(a, s, k - 1);
    }
    p.fade = a.fade[k - 1];
    return p;
}

// make_row from the parts of the row's y and of its further coordinates,
// whose inner hashes perm[z cell + ...] of every combination of sides are
// lower, side of axis k at bit N - 1 - k.
template <int N>
inline void row_of(const AxisPart& y, const AxisPart* further, const int* lower, Row<N>& r) {
    for (int s = 0; s < 2; ++s) r.offset[s][1] = y.offset[s];
    r.fade[1] = y.fade;
    for (int k = 2; k < N; ++k) {
        for (int s = 0; s < 2; ++s) r.offset[s][k] = further[k - 2].offset[s];
        r.fade[k] = further[k - 2].fade;
    }
    constexpr int kLower = 1 << (N - 2);
    for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
        r.inner[rest] = lattice::perm[y.side[rest / kLower] + lower[rest % kLower]];
    }
}

// The gradient's sums of a row's offsets after x, for every combination of
// sides and every hash, which the runs take.
template <int N>
struct RowSums {
    float k[1 << (N - 1)][kHashes<N>];
    float k2[1 << (N - 1)][kHashes<N>];
};

template <int N, class Wrap>
inline void make_row(const float* c, const Wraps<Wrap>& wraps, Row<N>& r) {
    Floats4 v{};
    for (int k = 1; k < N; ++k) v[k - 1] = c[k];
    const gn::Axes a = gn::make_axes(v, wraps.axes());
    for (int k = 1; k < N; ++k) {
        r.offset[0][k] = a.offset[0][k - 1];
        r.offset[1][k] = a.offset[1][k - 1];
        r.fade[k] = a.fade[k - 1];
    }
    for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
        int h = 0;
        for (int k = N - 1; k >= 1; --k) h = lattice::perm[side_cell<Wrap>(a, (rest >> (N - 1 - k)) & 1, k - 1) + h];
        r.inner[rest] = h;
    }
}

template <int N>
inline void make_sums(const Row<N>& r, RowSums<N>& sums) {
    for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
        float o[4] = {-0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 1; k < N; ++k) o[k] = r.offset[(rest >> (N - 1 - k)) & 1][k];
        for (int hash = 0; hash < kHashes<N>; ++hash) {
            const Use u = use_of<N>(hash);
            sums.k[rest][hash] = flip(o[u.i1], u.s1) + flip(o[u.i2], u.s2);
            sums.k2[rest][hash] = flip(o[u.i3], u.s3);
        }
    }
}

// A run's corners, corner a << (N - 1) | rest for x side a.
template <int N>
inline void make_corners(const Row<N>& r, const int (&x_cell)[2], Corners<N>& g) {
    for (int c = 0; c < (1 << N); ++c) {
        const int a = c >> (N - 1), rest = c & ((1 << (N - 1)) - 1);
        g.hash[c] = lattice::perm[x_cell[a] + r.inner[rest]] & (kHashes<N> - 1);
    }
}

}  // namespace lattice_grid
}  // namespace grid
#endif  // SHADEOPS_GRID_LATTICE_ONCE

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
namespace lg = grid::lattice_grid;

#if SHADEOPS_VECTOR_KERNELS

// A corner's gradient at a vector of x offsets, from the run's and the
// row's constants.
template <int N>
HWY_INLINE VF Gradient(VF x, const lg::RowSums<N>& sums, const lg::Corners<N>& g, int c) {
    const DF df;
    const int h = g.hash[c], rest = c & ((1 << (N - 1)) - 1);
    const auto& parts = lg::kXParts<N>;
    const VF k = hn::Set(df, sums.k[rest][h]);
    if constexpr (N == 2) {
        return hn::Add(hn::Mul(hn::Xor(x, hn::Set(df, lg::bits(parts.sign[h]))), hn::Set(df, lg::bits(parts.twice[h]))), k);
    } else {
        const VF u = hn::Xor(hn::And(x, hn::Set(df, lg::bits(parts.keep[h]))), hn::Set(df, lg::bits(parts.sign[h])));
        if constexpr (N == 3) return hn::Add(u, k);
        return hn::Add(hn::Add(u, k), hn::Set(df, sums.k2[rest][h]));
    }
}

// The blend of the corners under corner (the sides of axes 0 to A - 1
// chosen), the last axis first, as the scalar noise blends.
template <int N, int A>
HWY_INLINE VF Blend(VF x0, VF x1, VF fx, const lg::Row<N>& row, const lg::RowSums<N>& sums,
                    const lg::Corners<N>& corner, int c) {
    if constexpr (A == N) {
        return Gradient<N>(c >> (N - 1) ? x1 : x0, sums, corner, c);
    } else {
        const VF side0 = Blend<N, A + 1>(x0, x1, fx, row, sums, corner, c);
        const VF side1 = Blend<N, A + 1>(x0, x1, fx, row, sums, corner, c | (1 << (N - 1 - A)));
        return Lerp(A == 0 ? fx : hn::Set(DF(), row.fade[A]), side0, side1);
    }
}

// The vector wrap of the x axis.
HWY_INLINE PlainWrap XWrap(const lg::Wraps<lattice::gradient_noise::PlainWrap>&) { return {}; }
HWY_INLINE PeriodicWrap XWrap(const lg::Wraps<lattice::gradient_noise::PeriodicWrap>& w) {
    return PeriodicWrap(w.period[0]);
}

// The x axis of a chunk of n samples as the batch kernels take an axis, a
// vector at a time, and its count of runs of samples in one cell; zeros from
// the last vector to the end of its group.
template <class Wrap>
HWY_INLINE std::size_t MakeXAxis(const float* x, std::size_t n, Wrap wrap, lg::XAxis& a) {
    const DF df;
    const hn::Rebind<std::uint8_t, DF> dc;
    const std::size_t lanes = hn::Lanes(df);
    HWY_ALIGN float last[lg::kPad];
    std::size_t i = 0;
    for (; i < n; i += lanes) {
        if (i + lanes > n) {
            std::fill_n(last, lanes, 0.0f);
            std::copy(x + i, x + n, last);
        }
        VI cell0, cell1;
        VF offset, fade;
        MakeAxis(i + lanes <= n ? hn::LoadU(df, x + i) : hn::Load(df, last), wrap, cell0, cell1, offset, fade);
        hn::StoreU(offset, df, a.offset[0] + i);
        hn::StoreU(hn::Sub(offset, hn::Set(df, 1.0f)), df, a.offset[1] + i);
        hn::StoreU(fade, df, a.fade + i);
        hn::StoreU(hn::DemoteTo(dc, cell0), dc, a.cell[0] + i);
        hn::StoreU(hn::DemoteTo(dc, cell1), dc, a.cell[1] + i);
    }
    const std::size_t group = kGroup * lanes, end = (n + group - 1) / group * group;
    for (int s = 0; s < 2; ++s) {
        std::fill(a.offset[s] + i, a.offset[s] + end, 0.0f);
        std::fill(a.cell[s] + i, a.cell[s] + end, std::uint8_t{0});
    }
    std::fill(a.fade + i, a.fade + end, 0.0f);
    // A sample starts a run where either cell differs from the sample's
    // before it.
    const D8 d8;
    const std::size_t bytes = hn::Lanes(d8);
    std::size_t runs = 1, k = 1;
    for (; k + bytes <= n; k += bytes) {
        const auto starts = hn::Or(hn::Ne(hn::LoadU(d8, a.cell[0] + k), hn::LoadU(d8, a.cell[0] + k - 1)),
                                   hn::Ne(hn::LoadU(d8, a.cell[1] + k), hn::LoadU(d8, a.cell[1] + k - 1)));
        runs += hn::CountTrue(d8, starts);
    }
    for (; k < n; ++k) runs += a.cell[0][k] != a.cell[0][k - 1] || a.cell[1][k] != a.cell[1][k - 1];
    return runs;
}

// The first m lanes of a vector of results.
HWY_INLINE void StoreFirst(VF v, std::size_t m, float* o) {
    HWY_ALIGN float last[lg::kPad];
    hn::Store(v, DF(), last);
    std::copy(last, last + m, o);
}

// A row of a chunk by its runs of samples in one x cell.
template <int N>
HWY_INLINE void RowByRuns(const lg::XAxis& x, std::size_t n, const lg::Row<N>& row, float* o) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    lg::RowSums<N> sums;
    lg::make_sums<N>(row, sums);
    for (std::size_t run = 0; run < x.runs; ++run) {
        lg::Corners<N> corner;
        const int cells[2] = {x.run_cell[0][run], x.run_cell[1][run]};
        lg::make_corners<N>(row, cells, corner);
        const std::size_t end = x.run_start[run + 1];
        for (std::size_t i = x.run_start[run]; i < end; i += lanes) {
            const VF x0 = hn::LoadU(df, x.offset[0] + i), x1 = hn::LoadU(df, x.offset[1] + i);
            const VF fx = hn::LoadU(df, x.fade + i);
            const VF blend = Blend<N, 0>(x0, x1, fx, row, sums, corner, 0);
            const VF v = hn::Mul(hn::Set(df, lattice::gradient_noise::kScale<N>), blend);
            // Lanes past the run belong to the runs after it, which write
            // them again; only the row's last vector is cut.
            if (i + lanes <= n) {
                hn::StoreU(v, df, o + i);
            } else {
                StoreFirst(v, end - i, o + i);
            }
        }
    }
}

// A row's offsets and fade weights after x, in every lane.
template <int N>
HWY_INLINE void RowLanes(const lg::Row<N>& row, Vectors<DF, 2> (&offset)[N], Vectors<DF, N>& fade) {
    const DF df;
    for (int a = 1; a < N; ++a) {
        offset[a].Set(0, hn::Set(df, row.offset[0][a]));
        offset[a].Set(1, hn::Set(df, row.offset[1][a]));
        fade.Set(a, hn::Set(df, row.fade[a]));
    }
}

// The first m <= lanes samples of a vector from the x axis's samples at and
// the row's lanes, the corners' hashes at hash[corner] + hash_at, into o.
template <int N>
HWY_INLINE void SamplesOf(const lg::XAxis& x, std::size_t at, Vectors<DF, 2> (&offset)[N], Vectors<DF, N>& fade,
                          const std::uint8_t (&hash)[1 << N][kGroupLanes], std::size_t hash_at, std::size_t m,
                          float* o) {
    const DF df;
    const VF offset0 = hn::LoadU(df, x.offset[0] + at);
    offset[0].Set(0, offset0);
    offset[0].Set(1, hn::Sub(offset0, hn::Set(df, 1.0f)));
    fade.Set(0, hn::LoadU(df, x.fade + at));
    const VF blend = BlendCorners<N, 0>(offset, fade, hash, hash_at, 0);
    const VF v = hn::Mul(hn::Set(df, lattice::gradient_noise::kScale<N>), blend);
    if (m == hn::Lanes(df)) {
        hn::StoreU(v, df, o);
    } else {
        StoreFirst(v, m, o);
    }
}

// A row of a chunk sample by sample: per group of vectors the 2^N corners'
// outermost lookups, then the batch kernels' blends, the axes after x the
// row's in every lane.
template <int N>
HWY_INLINE void RowBySamples(const lg::XAxis& x, std::size_t n, const lg::Row<N>& row, float* o) {
    static_assert(kGroupLanes <= lg::kPad, "a group reads past the chunk into its padding");
    const DF df;
    const D8 d8;
    const std::size_t lanes = hn::Lanes(df);
    Vectors<DF, 2> offset[N];
    Vectors<DF, N> fade;
    RowLanes<N>(row, offset, fade);
    for (std::size_t first = 0; first < n; first += kGroup * lanes) {
        HWY_ALIGN std::uint8_t hash[1 << N][kGroupLanes];
        for (int s = 0; s < 2; ++s) {
            const V8 cell = hn::LoadU(d8, x.cell[s] + first);
            for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
                const V8 index = hn::Add(cell, hn::Set(d8, static_cast<std::uint8_t>(row.inner[rest])));
                hn::Store(GradientCodeBytes<N>(index), d8, hash[s << (N - 1) | rest]);
            }
        }
        for (std::size_t at = 0; at < kGroup * lanes && first + at < n; at += lanes) {
            SamplesOf<N>(x, first + at, offset, fade, hash, at, std::min(lanes, n - first - at), o + first + at);
        }
    }
}

// The vectors a row of n samples takes.
HWY_INLINE std::size_t VectorsPerRow(std::size_t n) {
    const std::size_t lanes = hn::Lanes(DF());
    return (n + lanes - 1) / lanes;
}

// The bytes of a group of short rows, each row per_row of its vectors: the
// x cells of each byte's sample, and the place of its row in the group, by
// which each row's inner hash is spread over its lanes.
struct GroupBytes {
    HWY_ALIGN std::uint8_t cell[2][kGroupLanes];
    HWY_ALIGN std::uint8_t row[kGroupLanes];
};

HWY_INLINE void MakeGroupBytes(const lg::XAxis& x, std::size_t per_row, GroupBytes& b) {
    const std::size_t lanes = hn::Lanes(DF());
    for (std::size_t k = 0; k < kGroup; ++k) {
        for (int s = 0; s < 2; ++s) std::copy_n(x.cell[s] + (k % per_row) * lanes, lanes, b.cell[s] + k * lanes);
        std::fill_n(b.row + k * lanes, lanes, static_cast<std::uint8_t>(k / per_row));
    }
}

// One group of m rows shorter than half a group of vectors, each a vector or
// two of it, sample by sample as RowBySamples takes a row: the x axis's
// cells, offsets and fade weights the same in every row, and each vector's
// lanes its own row's inner hashes, offsets and fade weights.
template <int N>
HWY_INLINE void RowsBySamples(const lg::XAxis& x, std::size_t n, const GroupBytes& bytes, const lg::Row<N>* group,
                              std::size_t m, float* o) {
    const DF df;
    const D8 d8;
    const hn::Repartition<std::uint32_t, D8> d32;
    const std::size_t lanes = hn::Lanes(df);
    const std::size_t per_row = VectorsPerRow(n);
    const V8 row_bytes = hn::Load(d8, bytes.row);
    HWY_ALIGN std::uint8_t hash[1 << N][kGroupLanes];
    for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
        std::uint32_t word = 0;
        for (std::size_t r = 0; r < m; ++r) word |= static_cast<std::uint32_t>(group[r].inner[rest]) << (8 * r);
        const V8 inner = hn::TableLookupBytes(hn::BitCast(d8, hn::Set(d32, word)), row_bytes);
        for (int s = 0; s < 2; ++s) {
            hn::Store(GradientCodeBytes<N>(hn::Add(hn::Load(d8, bytes.cell[s]), inner)), d8, hash[s << (N - 1) | rest]);
        }
    }
    for (std::size_t k = 0; k < m * per_row; ++k) {
        const std::size_t part = (k % per_row) * lanes;
        Vectors<DF, 2> offset[N];
        Vectors<DF, N> fade;
        RowLanes<N>(group[k / per_row], offset, fade);
        SamplesOf<N>(x, part, offset, fade, hash, k * lanes, std::min(lanes, n - part), o + (k / per_row) * n + part);
    }
}

// Whether a row is shorter than half a group of vectors, and so one or two
// vectors of a group that holds several rows.
HWY_INLINE bool ShortRow(std::size_t n) { return 2 * n < kGroup * hn::Lanes(DF()); }

// A grid of rows shorter than half a group of vectors: the x axis taken
// apart once, y a piece of its axis at a time, the further axes once per
// plane of rows, and each row put together from its parts.
// Kept out of LatticeGrid, whose loops it would otherwise crowd.
template <int N, class Wrap>
HWY_NOINLINE void ShortRows(const float* const* axis, const std::size_t* count, const lg::Wraps<Wrap>& wraps,
                            lg::XAxis& x, float* out) {
    constexpr std::size_t kPiece = 256;
    const std::size_t n = count[0], ny = count[1];
    const std::size_t per_group = kGroup / VectorsPerRow(n);
    MakeXAxis(axis[0], n, XWrap(wraps), x);
    GroupBytes bytes;
    MakeGroupBytes(x, VectorsPerRow(n), bytes);
    std::size_t planes = 1;
    for (int k = 2; k < N; ++k) planes *= count[k];
    lg::AxisPart ys[kPiece];
    for (std::size_t first = 0; first < ny; first += kPiece) {
        const std::size_t m = std::min(kPiece, ny - first);
        for (std::size_t j = 0; j < m; ++j) ys[j] = lg::part_of(axis[1][first + j], 1, wraps);
        std::size_t index[4] = {};
        for (std::size_t p = 0; p < planes; ++p) {
            lg::AxisPart further[2];
            for (int k = 2; k < N; ++k) further[k - 2] = lg::part_of(axis[k][index[k]], k, wraps);
            int lower[1 << (N - 2)];
            for (int t = 0; t < (1 << (N - 2)); ++t) {
                int h = 0;
                for (int k = N - 1; k >= 2; --k) h = lattice::perm[further[k - 2].side[(t >> (N - 1 - k)) & 1] + h];
                lower[t] = h;
            }
            float* plane = out + (p * ny + first) * n;
            for (std::size_t j = 0; j < m; j += per_group) {
                lg::Row<N> group[kGroup];
                const std::size_t g = std::min(per_group, m - j);
                for (std::size_t r = 0; r < g; ++r) lg::row_of<N>(ys[j + r], further, lower, group[r]);
                RowsBySamples<N>(x, n, bytes, group, g, plane + j * n);
            }
            for (int k = 2; k < N && ++index[k] == count[k]; ++k) index[k] = 0;
        }
    }
}

// Whether a chunk's runs share enough: the runs cost 2^N corners per run
// of samples in one x cell and a vector per sample or less, the samples 2^N
// byte lookups per group of vectors and a vector per sample. Measured, the
// runs are the faster from a mean length of about 5.5, 4.5 and 5.5 samples
// on (given here twice).
template <int N>
HWY_INLINE bool ByRuns(std::size_t runs, std::size_t n) {
    constexpr std::size_t kTwiceShortestRun = N == 3 ? 9 : 11;
    return runs * kTwiceShortestRun <= 2 * n;
}

template <int N, class Wrap>
void LatticeGrid(const float* const* axis, const std::size_t* count, const int* periods, float* out) {
    const lg::Wraps<Wrap> wraps(periods);
    lg::XAxis x;
    if (ShortRow(count[0])) return ShortRows<N, Wrap>(axis, count, wraps, x, out);
    std::size_t rows = 1;
    for (int k = 1; k < N; ++k) rows *= count[k];
    for (std::size_t first = 0; first < count[0]; first += lg::kChunk) {
        const std::size_t n = std::min(lg::kChunk, count[0] - first);
        const bool by_runs = ByRuns<N>(MakeXAxis(axis[0] + first, n, XWrap(wraps), x), n);
        if (by_runs) lg::list_runs(n, x);
        std::size_t index[4] = {};
        for (std::size_t r = 0; r < rows; ++r) {
            float c[4] = {};
            for (int k = 1; k < N; ++k) c[k] = axis[k][index[k]];
            lg::Row<N> row;
            lg::make_row<N>(c, wraps, row);
            float* o = out + r * count[0] + first;
            if (by_runs) {
                RowByRuns<N>(x, n, row, o);
            } else {
                RowBySamples<N>(x, n, row, o);
            }
            for (int k = 1; k < N && ++index[k] == count[k]; ++k) index[k] = 0;
        }
    }
}

// Short rows that would leave more than a quarter of their vectors' lanes
// idle are the faster in the batch functions, which take several rows to a
// vector (measured).
template <int N, class Wrap>
HWY_INLINE bool TryLatticeGrid(const float* const* axis, const std::size_t* count, const int* periods, float* out) {
    const std::size_t n = count[0];
    if (ShortRow(n) && 4 * n < 3 * hn::Lanes(DF()) * VectorsPerRow(n)) return false;
    LatticeGrid<N, Wrap>(axis, count, periods, out);
    return true;
}

#else

template <int N, class Wrap>
HWY_INLINE bool TryLatticeGrid(const float* const*, const std::size_t*, const int*, float*) {
    return false;
}

#endif  // SHADEOPS_VECTOR_KERNELS

// Each returns false, computing nothing, where the rows of the batch
// functions are to be taken instead.
#define SHADEOPS_LATTICE_GRID(Name, N, Wrap)                                                          \
    bool Name(const float* const* axis, const std::size_t* count, const int* periods, float* out) { \
        return TryLatticeGrid<N, lattice::gradient_noise::Wrap>(axis, count, periods, out);         \
    }
SHADEOPS_LATTICE_GRID(NoiseGrid2, 2, PlainWrap)
SHADEOPS_LATTICE_GRID(NoiseGrid3, 3, PlainWrap)
SHADEOPS_LATTICE_GRID(NoiseGrid4, 4, PlainWrap)
SHADEOPS_LATTICE_GRID(PNoiseGrid2, 2, PeriodicWrap)
SHADEOPS_LATTICE_GRID(PNoiseGrid3, 3, PeriodicWrap)
SHADEOPS_LATTICE_GRID(PNoiseGrid4, 4, PeriodicWrap)
#undef SHADEOPS_LATTICE_GRID

}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace batch {
HWY_EXPORT(NoiseGrid2);
HWY_EXPORT(NoiseGrid3);
HWY_EXPORT(NoiseGrid4);
HWY_EXPORT(PNoiseGrid2);
HWY_EXPORT(PNoiseGrid3);
HWY_EXPORT(PNoiseGrid4);
}  // namespace batch

namespace grid {

// The kernel where the path has one and the grid shares lattice work,
// otherwise the rows of the batch functions.
#define SHADEOPS_TRY(Kernel, ...)                                                                  \
    do {                                                                                           \
        const float* const axis[] = {__VA_ARGS__};                                                 \
        if (!batch::scalar_taken() && HWY_DYNAMIC_DISPATCH(batch::Kernel)(axis, count, periods, out)) \
            return;                                                                                \
    } while (0)

void noise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    const std::size_t count[] = {nx, ny};
    const int* periods = nullptr;
    SHADEOPS_TRY(NoiseGrid2, x, y);
    blocks::noise2(x, nx, y, ny, out);
}
void noise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            float* out) {
    const std::size_t count[] = {nx, ny, nz};
    const int* periods = nullptr;
    SHADEOPS_TRY(NoiseGrid3, x, y, z);
    blocks::noise3(x, nx, y, ny, z, nz, out);
}
void noise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            const float* w, std::size_t nw, float* out) {
    const std::size_t count[] = {nx, ny, nz, nw};
    const int* periods = nullptr;
    SHADEOPS_TRY(NoiseGrid4, x, y, z, w);
    blocks::noise4(x, nx, y, ny, z, nz, w, nw, out);
}

void pnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, int px, int py, float* out) {
    const std::size_t count[] = {nx, ny};
    const int periods[4] = {px, py, 256, 256};
    SHADEOPS_TRY(PNoiseGrid2, x, y);
    blocks::pnoise2(x, nx, y, ny, px, py, out);
}
void pnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             int px, int py, int pz, float* out) {
    const std::size_t count[] = {nx, ny, nz};
    const int periods[4] = {px, py, pz, 256};
    SHADEOPS_TRY(PNoiseGrid3, x, y, z);
    blocks::pnoise3(x, nx, y, ny, z, nz, px, py, pz, out);
}
void pnoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, int px, int py, int pz, int pw, float* out) {
    const std::size_t count[] = {nx, ny, nz, nw};
    const int periods[4] = {px, py, pz, pw};
    SHADEOPS_TRY(PNoiseGrid4, x, y, z, w);
    blocks::pnoise4(x, nx, y, ny, z, nz, w, nw, px, py, pz, pw, out);
}
#undef SHADEOPS_TRY

}  // namespace grid
#endif  // HWY_ONCE
