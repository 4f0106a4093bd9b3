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
    VF offset[N];
    VI rank[N];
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
HWY_INLINE void LocateSimplex(const VF (&p)[N], VF (&offset)[N], VI (&cell)[N]) {
    using Shape = lattice::SimplexShape<N>;
    const DF df;
    const hn::Repartition<double, DF> dd;
    VF sum = p[0];
    for (int a = 1; a < N; ++a) sum = hn::Add(sum, p[a]);
    const VF skew = ThroughDouble(sum, [&](auto v) { return hn::Mul(v, hn::Set(dd, Shape::skew)); });
    for (int a = 0; a < N; ++a) cell[a] = LatticeCells(hn::Add(p[a], skew)).index;
    DoubleHalves cell_sum = ToDoubles(cell[0]);
    for (int a = 1; a < N; ++a) {
        const DoubleHalves c = ToDoubles(cell[a]);
        cell_sum.low = hn::Add(cell_sum.low, c.low);
        cell_sum.high = hn::Add(cell_sum.high, c.high);
    }
    const hn::Half<DF> dh;
    const VF unskew = hn::Combine(df, hn::DemoteTo(dh, hn::Mul(cell_sum.high, hn::Set(dd, Shape::unskew))),
                                  hn::DemoteTo(dh, hn::Mul(cell_sum.low, hn::Set(dd, Shape::unskew))));
    for (int a = 0; a < N; ++a) {
        const VF origin = hn::Sub(hn::ConvertTo(df, cell[a]), unskew);
        offset[a] = hn::Sub(p[a], origin);
        cell[a] = Low8(cell[a]);
    }
}

HWY_INLINE VI OneWhere(MF m) { return hn::IfThenElseZero(AsIntMask(m), hn::Set(DI(), 1)); }

// Of two equal offsets, y is stepped first.
HWY_INLINE void Walk(SimplexLanes<2>& s) {
    const VI x_first = OneWhere(hn::Gt(s.offset[0], s.offset[1]));
    s.rank[0] = x_first;
    s.rank[1] = hn::Sub(hn::Set(DI(), 1), x_first);
}

// The tree of tests x0 >= y0, y0 >= z0, x0 >= z0: of two equal offsets the
// earlier axis is stepped first.
HWY_INLINE void Walk(SimplexLanes<3>& s) {
    const VI one = hn::Set(DI(), 1);
    const VI x_over_y = OneWhere(hn::Ge(s.offset[0], s.offset[1]));
    const VI x_over_z = OneWhere(hn::Ge(s.offset[0], s.offset[2]));
    const VI y_over_z = OneWhere(hn::Ge(s.offset[1], s.offset[2]));
    s.rank[0] = hn::Add(x_over_y, x_over_z);
    s.rank[1] = hn::Add(hn::Sub(one, x_over_y), y_over_z);
    s.rank[2] = hn::Add(hn::Sub(one, x_over_z), hn::Sub(one, y_over_z));
}

// The rank-table row of six strict comparisons: of two equal offsets the
// later axis is stepped first.
HWY_INLINE void Walk(SimplexLanes<4>& s) {
    const DI di;
    const VF(&o)[4] = s.offset;
    const MF tests[6] = {hn::Gt(o[0], o[1]), hn::Gt(o[0], o[2]), hn::Gt(o[1], o[2]),
                         hn::Gt(o[0], o[3]), hn::Gt(o[1], o[3]), hn::Gt(o[2], o[3])};
    VI code = hn::Zero(di);
    for (int t = 0; t < 6; ++t) code = hn::Add(code, hn::IfThenElseZero(AsIntMask(tests[t]), hn::Set(di, 32 >> t)));
    const VI row = hn::GatherIndex(di, batch_tables::tables.packed_ranks, code);
    s.rank[0] = hn::And(row, hn::Set(di, 255));
    s.rank[1] = hn::And(hn::ShiftRight<8>(row), hn::Set(di, 255));
    s.rank[2] = hn::And(hn::ShiftRight<16>(row), hn::Set(di, 255));
    s.rank[3] = hn::ShiftRight<24>(row);
}

// The offsets of corner m per axis, (offset - e) + m * G formed in double,
// and its falloff R - d0^2 - d1^2 ..., subtracted from left to right.
template <int N>
struct Corner {
    VF offset[N];
    VF falloff;
};

template <int N>
HWY_INLINE Corner<N> CornerOf(const SimplexLanes<N>& s, int m) {
    const DF df;
    const hn::Repartition<double, DF> dd;
    Corner<N> c;
    c.falloff = hn::Set(df, lattice::SimplexShape<N>::falloff_start);
    for (int a = 0; a < N; ++a) {
        const VF o = s.offset[a];
        if (m == 0) {
            c.offset[a] = o;
        } else {
            // Corner N steps along every axis.
            const VF o_less_1 = hn::Sub(o, hn::Set(df, 1.0f));
            const VF stepped = m == N ? o_less_1 : hn::IfThenElse(Steps(s, m, a), o_less_1, o);
            const auto term = hn::Set(dd, CornerTerm<N>(m));
            c.offset[a] = ThroughDouble(stepped, [&](auto v) { return hn::Add(v, term); });
        }
        c.falloff = hn::Sub(c.falloff, hn::Mul(c.offset[a], c.offset[a]));
    }
    return c;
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
// side s. The last axis is looked up innermost, x outermost; corner m steps
// along the axes whose rank is at least N - m, corner 0 along none and
// corner N along all.
template <int N, int M = 0>
HWY_INLINE void GroupHashes(const V8 (&cell)[N], const V8 (&rank)[N], const V8 (&inner)[2], SimplexGroup<N>& g) {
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
        h = PermBytes(index);
    }
    hn::Store(h, d8, g.hash[M]);
    if constexpr (M < N) GroupHashes<N, M + 1>(cell, rank, inner, g);
}

template <int N>
HWY_INLINE void LocateGroup(const float* const (&p)[N], std::size_t i, SimplexGroup<N>& g) {
    const DF df;
    const DI di;
    const std::size_t lanes = hn::Lanes(df);
    VI cells[N][kGroup], ranks[N][kGroup];
    for (int k = 0; k < kGroup; ++k) {
        VF point[N];
        for (int a = 0; a < N; ++a) point[a] = hn::LoadU(df, p[a] + i + k * lanes);
        SimplexLanes<N> s;
        VI cell[N];
        LocateSimplex(point, s.offset, cell);
        Walk(s);
        for (int a = 0; a < N; ++a) {
            hn::Store(s.offset[a], df, g.offset[a] + k * lanes);
            hn::Store(s.rank[a], di, g.rank[a] + k * lanes);
            cells[a][k] = cell[a];
            ranks[a][k] = s.rank[a];
        }
    }
    V8 cell8[N], rank8[N];
    for (int a = 0; a < N; ++a) {
        cell8[a] = PackBytes(cells[a]);
        rank8[a] = PackBytes(ranks[a]);
    }
    const V8 inner[2] = {PermBytes(cell8[N - 1]), PermBytes(hn::Add(cell8[N - 1], hn::Set(D8(), 1)))};
    GroupHashes(cell8, rank8, inner, g);
}

// Vector k of a group, and its corner hashes.
template <int N>
HWY_INLINE SimplexLanes<N> LanesOf(const SimplexGroup<N>& g, int k, VI (&hash)[N + 1]) {
    const DF df;
    const DI di;
    const std::size_t at = k * hn::Lanes(df);
    SimplexLanes<N> s;
    for (int a = 0; a < N; ++a) {
        s.offset[a] = hn::Load(df, g.offset[a] + at);
        s.rank[a] = hn::Load(di, g.rank[a] + at);
    }
    for (int m = 0; m <= N; ++m) hash[m] = hn::PromoteTo(di, hn::LoadU(D8Quarter(), g.hash[m] + at));
    return s;
}

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
