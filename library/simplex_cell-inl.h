// The simplex lattice of lattice/simplex_cell.h in lanes, one point per
// lane, for the simplex and rotating-gradient kernels: the skew onto the
// lattice, the cell and offsets, the walk through the simplex's corners, and
// each corner's offsets, falloff and hash.
//
// Included once per target (the include guard toggles with the target).
#if defined(SHADEOPS_LIBRARY_SIMPLEX_CELL_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SHADEOPS_LIBRARY_SIMPLEX_CELL_INL_H_
#undef SHADEOPS_LIBRARY_SIMPLEX_CELL_INL_H_
#else
#define SHADEOPS_LIBRARY_SIMPLEX_CELL_INL_H_
#endif

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "lattice/simplex_cell.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

// One vector of points: the offsets from corner 0 and each axis's rank.
// Corner m steps along each axis whose rank is at least N - m.
template <int N>
struct SimplexLanes {
    HWY_INLINE SimplexLanes() {}
    Vectors<DF, N> offset;
    Vectors<DI, N> rank;
};

template <int N>
HWY_INLINE MF Steps(const SimplexLanes<N>& s, int m, int a) {
    return AsFloatMask(hn::Gt(s.rank[a], hn::Set(DI(), N - m - 1)));
}

// The corner terms m * G of the cores' shape, corner 0's -0.0 left out: it
// leaves every offset as it is.
template <int N>
HWY_INLINE double CornerTerm(int m) {
    const auto& terms = lattice::SimplexShape<N>::terms;
    return terms[m / 4][m % 4];
}

// The skew, floor and unskew of lattice::locate_simplex: the sum of the
// coordinates in single, the skew term in double, the cells of the single
// sums, and the unskew term from the exact sum of the cells, in double.
template <int N>
HWY_INLINE void LocateSimplex(const Vectors<DF, N>& p, Vectors<DF, N>& offset, Vectors<DI, N>& cell) {
    using Shape = lattice::SimplexShape<N>;
    const DF df;
    const hn::Repartition<double, DF> dd;
    VF sum = p[0];
    for (int a = 1; a < N; ++a) sum = hn::Add(sum, p[a]);
    const VF skew = ThroughDouble(sum, [&](auto v) { return hn::Mul(v, hn::Set(dd, Shape::skew)); });
    for (int a = 0; a < N; ++a) {
        VI index;
        LatticeCells(hn::Add(p[a], skew), index);
        cell.Set(a, index);
    }
    VF64 sum_low, sum_high;
    ToDoubles(cell[0], sum_low, sum_high);
    for (int a = 1; a < N; ++a) {
        VF64 low, high;
        ToDoubles(cell[a], low, high);
        sum_low = hn::Add(sum_low, low);
        sum_high = hn::Add(sum_high, high);
    }
    const hn::Half<DF> dh;
    const VF unskew = hn::Combine(df, hn::DemoteTo(dh, hn::Mul(sum_high, hn::Set(dd, Shape::unskew))),
                                  hn::DemoteTo(dh, hn::Mul(sum_low, hn::Set(dd, Shape::unskew))));
    for (int a = 0; a < N; ++a) {
        const VF origin = hn::Sub(hn::ConvertTo(df, cell[a]), unskew);
        offset.Set(a, hn::Sub(p[a], origin));
        cell.Set(a, Low8(cell[a]));
    }
}

HWY_INLINE VI OneWhere(MF m) { return hn::IfThenElseZero(AsIntMask(m), hn::Set(DI(), 1)); }

// Of two equal offsets, y is stepped first.
HWY_INLINE void Walk(SimplexLanes<2>& s) {
    const VI x_first = OneWhere(hn::Gt(s.offset[0], s.offset[1]));
    s.rank.Set(0, x_first);
    s.rank.Set(1, hn::Sub(hn::Set(DI(), 1), x_first));
}

// The tree of tests x0 >= y0, y0 >= z0, x0 >= z0: of two equal offsets the
// earlier axis is stepped first.
HWY_INLINE void Walk(SimplexLanes<3>& s) {
    const VI one = hn::Set(DI(), 1);
    const VI x_over_y = OneWhere(hn::Ge(s.offset[0], s.offset[1]));
    const VI x_over_z = OneWhere(hn::Ge(s.offset[0], s.offset[2]));
    const VI y_over_z = OneWhere(hn::Ge(s.offset[1], s.offset[2]));
    s.rank.Set(0, hn::Add(x_over_y, x_over_z));
    s.rank.Set(1, hn::Add(hn::Sub(one, x_over_y), y_over_z));
    s.rank.Set(2, hn::Add(hn::Sub(one, x_over_z), hn::Sub(one, y_over_z)));
}

// The rank-table row of six strict comparisons: of two equal offsets the
// later axis is stepped first.
HWY_INLINE void Walk(SimplexLanes<4>& s) {
    const DI di;
    const Vectors<DF, 4>& o = s.offset;
    VI code = hn::Zero(di);
    const auto test = [&](int a, int b, int bit) {
        code = hn::Add(code, hn::IfThenElseZero(AsIntMask(hn::Gt(o[a], o[b])), hn::Set(di, bit)));
    };
    test(0, 1, 32);
    test(0, 2, 16);
    test(1, 2, 8);
    test(0, 3, 4);
    test(1, 3, 2);
    test(2, 3, 1);
    const VI row = hn::GatherIndex(di, batch_tables::tables.packed_ranks, code);
    s.rank.Set(0, hn::And(row, hn::Set(di, 255)));
    s.rank.Set(1, hn::And(hn::ShiftRight<8>(row), hn::Set(di, 255)));
    s.rank.Set(2, hn::And(hn::ShiftRight<16>(row), hn::Set(di, 255)));
    s.rank.Set(3, hn::ShiftRight<24>(row));
}

// The offsets of corner m per axis, (offset - e) + m * G formed in double;
// returns its falloff R - d0^2 - d1^2 ..., subtracted from left to right.
template <int N>
HWY_INLINE VF CornerOf(const SimplexLanes<N>& s, int m, Vectors<DF, N>& offset) {
    const DF df;
    const hn::Repartition<double, DF> dd;
    VF falloff = hn::Set(df, lattice::SimplexShape<N>::falloff_start);
    for (int a = 0; a < N; ++a) {
        const VF o = s.offset[a];
        VF d = o;
        if (m != 0) {
            // Corner N steps along every axis.
            const VF o_less_1 = hn::Sub(o, hn::Set(df, 1.0f));
            const VF stepped = m == N ? o_less_1 : hn::IfThenElse(Steps(s, m, a), o_less_1, o);
            const auto term = hn::Set(dd, CornerTerm<N>(m));
            d = ThroughDouble(stepped, [&](auto v) { return hn::Add(v, term); });
        }
        offset.Set(a, d);
        falloff = hn::Sub(falloff, hn::Mul(d, d));
    }
    return falloff;
}

// The points of a group of kGroup vectors, located and walked, held in
// memory between the byte lookups and the corners: the offsets and ranks
// of vector k at k * Lanes, and the hash of each corner in bytes.
template <int N>
struct SimplexGroup {
    HWY_ALIGN float offset[N][kGroupLanes];
    HWY_ALIGN std::int32_t rank[N][kGroupLanes];
    HWY_ALIGN std::uint8_t hash[N + 1][kGroupLanes];
};

// The hashes of corners M to N in bytes, from the cells and ranks of the
// group in bytes and the two hashes of the last axis's cells, inner[s] for
// side s. The last axis is looked up innermost, x outermost, as the code of
// the lattice gradient it selects where Codes holds; corner m steps along the
// axes whose rank is at least N - m, corner 0 along none and corner N along
// all.
template <int N, bool Codes, int M = 0>
HWY_INLINE void GroupHashes(const Vectors<D8, N>& cell, const Vectors<D8, N>& rank, const Vectors<D8, 2>& inner,
                            SimplexGroup<N>& g) {
    const D8 d8;
    const hn::RebindToSigned<D8> di8;
    const auto steps = [&](int a) {
        return hn::RebindMask(d8, hn::Gt(hn::BitCast(di8, rank[a]), hn::Set(di8, N - M - 1)));
    };
    V8 h = M == 0 ? inner[0] : M == N ? inner[1] : hn::IfThenElse(steps(N - 1), inner[1], inner[0]);
    for (int a = N - 2; a >= 0; --a) {
        V8 index = hn::Add(cell[a], h);
        if constexpr (M == N) {
            index = hn::Add(index, hn::Set(d8, 1));
        } else if constexpr (M > 0) {
            // A true mask is all ones, so subtracting it adds one.
            index = hn::Sub(index, hn::VecFromMask(d8, steps(a)));
        }
        h = Codes && a == 0 ? GradientCodeBytes<N>(index) : PermBytes(index);
    }
    hn::Store(h, d8, g.hash[M]);
    if constexpr (M < N) GroupHashes<N, Codes, M + 1>(cell, rank, inner, g);
}

// The points of a group, coordinate a of vector k being point_of(a, k).
template <int N, bool Codes = false, class Point>
HWY_INLINE void LocateGroupOf(const Point& point_of, SimplexGroup<N>& g) {
    const DF df;
    const DI di;
    const std::size_t lanes = hn::Lanes(df);
    Vectors<DI, kGroup> cells[N], ranks[N];
    for (int k = 0; k < kGroup; ++k) {
        Vectors<DF, N> point;
        for (int a = 0; a < N; ++a) point.Set(a, point_of(a, k));
        SimplexLanes<N> s;
        Vectors<DI, N> cell;
        LocateSimplex(point, s.offset, cell);
        Walk(s);
        for (int a = 0; a < N; ++a) {
            hn::Store(s.offset[a], df, g.offset[a] + k * lanes);
            hn::Store(s.rank[a], di, g.rank[a] + k * lanes);
            cells[a].Set(k, cell[a]);
            ranks[a].Set(k, s.rank[a]);
        }
    }
    Vectors<D8, N> cell8, rank8;
    for (int a = 0; a < N; ++a) {
        cell8.Set(a, PackBytes(cells[a]));
        rank8.Set(a, PackBytes(ranks[a]));
    }
    Vectors<D8, 2> inner;
    inner.Set(0, PermBytes(cell8[N - 1]));
    inner.Set(1, PermBytes(hn::Add(cell8[N - 1], hn::Set(D8(), 1))));
    GroupHashes<N, Codes>(cell8, rank8, inner, g);
}

// The points of a group from the arrays p, from element i on.
template <int N, bool Codes = false>
HWY_INLINE void LocateGroup(const float* const (&p)[N], std::size_t i, SimplexGroup<N>& g) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    LocateGroupOf<N, Codes>([&](int a, int k) { return hn::LoadU(df, p[a] + i + k * lanes); }, g);
}

// Vector k of a group, and its corner hashes (or codes, where Codes holds).
template <int N, bool Codes = false>
HWY_INLINE SimplexLanes<N> LanesOf(const SimplexGroup<N>& g, int k, Vectors<DI, N + 1>& hash) {
    const DF df;
    const DI di;
    const std::size_t at = k * hn::Lanes(df);
    SimplexLanes<N> s;
    for (int a = 0; a < N; ++a) {
        s.offset.Set(a, hn::Load(df, g.offset[a] + at));
        s.rank.Set(a, hn::Load(di, g.rank[a] + at));
    }
    for (int m = 0; m <= N; ++m) {
        hash.Set(m, Codes ? GradientCodes(g.hash[m] + at) : hn::PromoteTo(di, hn::LoadU(D8Quarter(), g.hash[m] + at)));
    }
    return s;
}

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
