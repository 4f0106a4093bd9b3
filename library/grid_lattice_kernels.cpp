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
// half a group of vectors, and rows that are not whole groups and share no
// runs, are laid end to end, as the output holds them, each lane with its
// own row's inner hashes, y offsets and fade weight, y taken apart a piece
// of its axis at a time.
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
#include "grid_rows_layout-inl.h"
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

// The vector wrap of axis k.
HWY_INLINE PlainWrap AxisWrap(const lg::Wraps<lattice::gradient_noise::PlainWrap>&, int) { return {}; }
HWY_INLINE PeriodicWrap AxisWrap(const lg::Wraps<lattice::gradient_noise::PeriodicWrap>& w, int k) {
    return PeriodicWrap(w.period[k]);
}

// An axis's n coordinates c taken apart as the batch kernels take an axis,
// a vector at a time: per coordinate the two offsets, the fade weight and
// the two cells (wrapped to eight bits). The last vector is written whole.
template <class Wrap>
HWY_INLINE void TakeApart(const float* c, std::size_t n, Wrap wrap, float* const (&offset)[2], float* fade,
                          std::uint8_t* const (&cell)[2]) {
    const DF df;
    const hn::Rebind<std::uint8_t, DF> dc;
    const std::size_t lanes = hn::Lanes(df);
    HWY_ALIGN float last[lg::kPad];
    for (std::size_t i = 0; i < n; i += lanes) {
        if (i + lanes > n) {
            std::fill_n(last, lanes, 0.0f);
            std::copy(c + i, c + n, last);
        }
        VI cell0, cell1;
        VF o, f;
        MakeAxis(i + lanes <= n ? hn::LoadU(df, c + i) : hn::Load(df, last), wrap, cell0, cell1, o, f);
        hn::StoreU(o, df, offset[0] + i);
        hn::StoreU(hn::Sub(o, hn::Set(df, 1.0f)), df, offset[1] + i);
        hn::StoreU(f, df, fade + i);
        hn::StoreU(hn::DemoteTo(dc, cell0), dc, cell[0] + i);
        hn::StoreU(hn::DemoteTo(dc, cell1), dc, cell[1] + i);
    }
}

// The x axis of a chunk of n samples taken apart, and its count of runs of
// samples in one cell; zeros from the last vector to the end of its group.
template <class Wrap>
HWY_INLINE std::size_t MakeXAxis(const float* x, std::size_t n, Wrap wrap, lg::XAxis& a) {
    const std::size_t lanes = hn::Lanes(DF());
    TakeApart(x, n, wrap, {a.offset[0], a.offset[1]}, a.fade, {a.cell[0], a.cell[1]});
    const std::size_t i = (n + lanes - 1) / lanes * lanes;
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

// The first m <= lanes samples of a vector, of x offsets offset0 and fade
// weights fade0 and the other axes' lanes in offset and fade, the corners'
// hashes at hash[corner] + hash_at, into o.
template <int N>
HWY_INLINE void SamplesOf(VF offset0, VF fade0, Vectors<DF, 2> (&offset)[N], Vectors<DF, N>& fade,
                          const std::uint8_t (&hash)[1 << N][kGroupLanes], std::size_t hash_at, std::size_t m,
                          float* o) {
    const DF df;
    offset[0].Set(0, offset0);
    offset[0].Set(1, hn::Sub(offset0, hn::Set(df, 1.0f)));
    fade.Set(0, fade0);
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
    for (int a = 1; a < N; ++a) {
        offset[a].Set(0, hn::Set(df, row.offset[0][a]));
        offset[a].Set(1, hn::Set(df, row.offset[1][a]));
        fade.Set(a, hn::Set(df, row.fade[a]));
    }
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
            SamplesOf<N>(hn::LoadU(df, x.offset[0] + first + at), hn::LoadU(df, x.fade + first + at), offset, fade, hash,
                         at, std::min(lanes, n - first - at), o + first + at);
        }
    }
}

// Whether a row is shorter than half a group of vectors: one that is not
// laid end to end is the faster in the batch functions, which take several
// rows to a group.
HWY_INLINE bool ShortRow(std::size_t n) { return 2 * n < kGroup * hn::Lanes(DF()); }

// Rows laid end to end (grid_rows_layout-inl.h). A group's rows' inner
// hashes are spread over its lanes from one 16-byte block, the reach of a
// byte shuffle.
constexpr std::size_t kMostRowsInGroup = 16;

// The rows that group `phase` of the layout reaches into.
HWY_INLINE std::size_t RowsInGroup(std::size_t n, std::size_t phase) {
    const std::size_t group = kGroup * hn::Lanes(DF()), first = phase * group;
    return (first + group - 1) / n - first / n + 1;
}

// Whether the rows of a grid may be laid end to end: rows of whole groups
// fill their groups as they are, rows of one sample need no spreading, each
// lane a row, and a plane of rows fills a group at least.
HWY_INLINE bool EndToEnd(const std::size_t* count) {
    const std::size_t n = count[0], group = kGroup * hn::Lanes(DF());
    if (n * count[1] < group) return false;
    if (n == 1) return true;
    const std::size_t phases = PhasesOf(n);
    if (n > lg::kChunk || n % group == 0 || phases > kMostPhases) return false;
    for (std::size_t phase = 0; phase < phases; ++phase) {
        if (RowsInGroup(n, phase) > kMostRowsInGroup) return false;
    }
    return true;
}

// The layout with each lane's x offsets, fade weight and cells.
struct Layout {
    RowsLayout rows;
    HWY_ALIGN float offset[kMostPhases][kGroupLanes];
    HWY_ALIGN float fade[kMostPhases][kGroupLanes];
    HWY_ALIGN std::uint8_t cell[kMostPhases][2][kGroupLanes];
};

HWY_INLINE void MakeLayout(const lg::XAxis& x, std::size_t n, std::size_t rows, Layout& l) {
    MakeRowsLayout(n, rows, l.rows);
    for (std::size_t phase = 0; phase < l.rows.laid; ++phase) {
        for (std::size_t lane = 0; lane < kGroup * hn::Lanes(DF()); ++lane) {
            const std::size_t sample = l.rows.sample[phase][lane];
            l.offset[phase][lane] = x.offset[0][sample];
            l.fade[phase][lane] = x.fade[sample];
            for (int s = 0; s < 2; ++s) l.cell[phase][s][lane] = x.cell[s][sample];
        }
    }
}

// A piece of the rows of one plane: the y axis's offsets, fade weights and
// cells, and the inner hashes perm[y cell + perm[z cell + ...]] of every
// combination of sides, row by row; the padding past the last row read but
// not used.
template <int N>
struct Piece {
    HWY_ALIGN float offset[2][kPieceRows + lg::kPad];
    HWY_ALIGN float fade[kPieceRows + lg::kPad];
    HWY_ALIGN std::uint8_t cell[2][kPieceRows + lg::kPad];
    HWY_ALIGN std::uint8_t inner[1 << (N - 1)][kPieceRows + lg::kPad];
};

// The first m samples (m at most a group) of a group of the layout's phase,
// its first row first_row of the piece, as RowBySamples takes a group of a
// row: the x axis's cells, offsets and fade weights and the rows' inner
// hashes, offsets and fade weights spread over the lanes that hold them, the
// further axes the plane's.
template <int N>
HWY_INLINE void GroupOfRows(const Layout& l, std::size_t phase, std::size_t first_row, const Piece<N>& piece,
                            Vectors<DF, 2> (&offset)[N], Vectors<DF, N>& fade, std::size_t m, float* o) {
    const DF df;
    const D8 d8;
    const std::size_t lanes = hn::Lanes(df);
    HWY_ALIGN std::uint8_t hash[1 << N][kGroupLanes];
    const bool column = l.rows.n == 1;
    const V8 in_group = hn::Load(d8, l.rows.in_group[phase]);
    for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
        const std::uint8_t* rows = piece.inner[rest] + first_row;
        const V8 inner = column ? hn::LoadU(d8, rows) : hn::TableLookupBytes(hn::LoadDup128(d8, rows), in_group);
        for (int s = 0; s < 2; ++s) {
            const V8 index = hn::Add(hn::Load(d8, l.cell[phase][s]), inner);
            hn::Store(GradientCodeBytes<N>(index), d8, hash[s << (N - 1) | rest]);
        }
    }
    for (std::size_t k = 0; k * lanes < m; ++k) {
        const std::size_t at = k * lanes;
        for (int s = 0; s < 2; ++s) offset[1].Set(s, RowValues(l.rows, phase, k, piece.offset[s] + first_row));
        fade.Set(1, RowValues(l.rows, phase, k, piece.fade + first_row));
        SamplesOf<N>(hn::Load(df, l.offset[phase] + at), hn::Load(df, l.fade[phase] + at), offset, fade, hash, at,
                     std::min(lanes, m - at), o + at);
    }
}

// A grid of rows laid end to end (EndToEnd), x taken apart: the x axis laid
// out over the groups, y a piece of its axis at a time, the further axes
// once per plane of rows, and the rows of a piece run through end to end,
// as the output holds them.
// Kept out of LatticeGrid, whose loops it would otherwise crowd.
template <int N, class Wrap>
HWY_NOINLINE void RowsEndToEnd(const float* const* axis, const std::size_t* count, const lg::Wraps<Wrap>& wraps,
                            lg::XAxis& x, float* out) {
    const std::size_t n = count[0], ny = count[1];
    const std::size_t group = kGroup * hn::Lanes(DF());
    Layout layout;
    MakeLayout(x, n, ny, layout);
    std::size_t planes = 1;
    for (int k = 2; k < N; ++k) planes *= count[k];
    const D8 d8;
    Piece<N> piece;
    for (std::size_t first = 0; first < ny; first += kPieceRows) {
        const std::size_t m = std::min(kPieceRows, ny - first);
        TakeApart(axis[1] + first, m, AxisWrap(wraps, 1), {piece.offset[0], piece.offset[1]}, piece.fade,
                  {piece.cell[0], piece.cell[1]});
        // A group reads its rows' values up to a group past its first row;
        // past the piece's last row they are zeros.
        // (A byte vector holds a group's lanes, so the inner hashes' last
        // vector ends before that.)
        const std::size_t vectors = (m + hn::Lanes(d8) - 1) / hn::Lanes(d8) * hn::Lanes(d8), end = m + group;
        for (int s = 0; s < 2; ++s) {
            std::fill(piece.offset[s] + m, piece.offset[s] + end, 0.0f);
            std::fill(piece.cell[s] + m, piece.cell[s] + end, std::uint8_t{0});
        }
        std::fill(piece.fade + m, piece.fade + end, 0.0f);
        std::size_t index[4] = {};
        for (std::size_t p = 0; p < planes; ++p) {
            Vectors<DF, 2> offset[N];
            Vectors<DF, N> fade;
            lg::AxisPart further[2];
            for (int k = 2; k < N; ++k) {
                further[k - 2] = lg::part_of(axis[k][index[k]], k, wraps);
                for (int s = 0; s < 2; ++s) offset[k].Set(s, hn::Set(DF(), further[k - 2].offset[s]));
                fade.Set(k, hn::Set(DF(), further[k - 2].fade));
            }
            constexpr int kLower = 1 << (N - 2);
            int lower[kLower];
            for (int t = 0; t < kLower; ++t) {
                int h = 0;
                for (int k = N - 1; k >= 2; --k) h = lattice::perm[further[k - 2].side[(t >> (N - 1 - k)) & 1] + h];
                lower[t] = h;
            }
            // perm is stored twice, so a cell wrapped to eight bits plus a
            // hash indexes it as the scalar noise's cell does.
            for (int rest = 0; rest < (1 << (N - 1)); ++rest) {
                const V8 low = hn::Set(d8, static_cast<std::uint8_t>(lower[rest % kLower]));
                for (std::size_t j = 0; j < m; j += hn::Lanes(d8)) {
                    const V8 index = hn::Add(hn::LoadU(d8, piece.cell[rest / kLower] + j), low);
                    hn::StoreU(PermBytes(index), d8, piece.inner[rest] + j);
                }
                std::fill(piece.inner[rest] + vectors, piece.inner[rest] + end, std::uint8_t{0});
            }
            float* o = out + (p * ny + first) * n;
            const std::size_t samples = m * n;
            for (std::size_t at = 0, phase = 0; at < samples; at += group, phase = NextPhase(layout.rows, phase)) {
                GroupOfRows<N>(layout, phase, at / n, piece, offset, fade, std::min(group, samples - at), o + at);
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
void LatticeGrid(const float* const* axis, const std::size_t* count, const int* periods, bool end_to_end,
                 float* out) {
    const lg::Wraps<Wrap> wraps(periods);
    lg::XAxis x;
    // Rows of half a group or more that share runs are the faster by runs
    // (measured).
    if (end_to_end) {
        const std::size_t runs = MakeXAxis(axis[0], count[0], AxisWrap(wraps, 0), x);
        if (ShortRow(count[0]) || !ByRuns<N>(runs, count[0])) return RowsEndToEnd<N, Wrap>(axis, count, wraps, x, out);
    }
    std::size_t rows = 1;
    for (int k = 1; k < N; ++k) rows *= count[k];
    for (std::size_t first = 0; first < count[0]; first += lg::kChunk) {
        const std::size_t n = std::min(lg::kChunk, count[0] - first);
        const bool by_runs = ByRuns<N>(MakeXAxis(axis[0] + first, n, AxisWrap(wraps, 0), x), n);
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

// A grid of less than a group of samples, or of short rows in planes of
// less than a group, is the faster in the batch functions, which take it
// lane by lane.
template <int N, class Wrap>
HWY_INLINE bool TryLatticeGrid(const float* const* axis, const std::size_t* count, const int* periods, float* out) {
    std::size_t samples = 1;
    for (int k = 0; k < N; ++k) samples *= count[k];
    if (samples < kGroup * hn::Lanes(DF())) return false;
    const bool end_to_end = EndToEnd(count);
    if (ShortRow(count[0]) && !end_to_end) return false;
    LatticeGrid<N, Wrap>(axis, count, periods, end_to_end, out);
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
