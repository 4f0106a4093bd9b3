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

// The cell wrapped to eight bits, the offsets from corner 0, and for each
// corner m the axes it has stepped along (all ones in a lane where it has).
template <int N>
struct SimplexLanes {
    VI cell[N];
    VF offset[N];
    MF steps[N + 1][N];
};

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
HWY_INLINE void LocateSimplex(const VF (&p)[N], SimplexLanes<N>& s) {
    using Shape = lattice::SimplexShape<N>;
    const DF df;
    const hn::Repartition<double, DF> dd;
    VF sum = p[0];
    for (int a = 1; a < N; ++a) sum = hn::Add(sum, p[a]);
    const VF skew = ThroughDouble(sum, [&](auto v) { return hn::Mul(v, hn::Set(dd, Shape::skew)); });
    VI cell[N];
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
        s.offset[a] = hn::Sub(p[a], origin);
        s.cell[a] = Low8(cell[a]);
    }
}

// Corner m steps along each axis whose rank is at least N - m.
template <int N>
HWY_INLINE void StepsFromRanks(const VI (&rank)[N], SimplexLanes<N>& s) {
    for (int m = 0; m <= N; ++m) {
        for (int a = 0; a < N; ++a) s.steps[m][a] = AsFloatMask(hn::Gt(rank[a], hn::Set(DI(), N - m - 1)));
    }
}

HWY_INLINE VI OneWhere(MF m) { return hn::IfThenElseZero(AsIntMask(m), hn::Set(DI(), 1)); }

// Of two equal offsets, y is stepped first.
HWY_INLINE void Walk(SimplexLanes<2>& s) {
    const VI x_first = OneWhere(hn::Gt(s.offset[0], s.offset[1]));
    StepsFromRanks<2>({x_first, hn::Sub(hn::Set(DI(), 1), x_first)}, s);
}

// The tree of tests x0 >= y0, y0 >= z0, x0 >= z0: of two equal offsets the
// earlier axis is stepped first.
HWY_INLINE void Walk(SimplexLanes<3>& s) {
    const VI one = hn::Set(DI(), 1);
    const VI x_over_y = OneWhere(hn::Ge(s.offset[0], s.offset[1]));
    const VI x_over_z = OneWhere(hn::Ge(s.offset[0], s.offset[2]));
    const VI y_over_z = OneWhere(hn::Ge(s.offset[1], s.offset[2]));
    StepsFromRanks<3>({hn::Add(x_over_y, x_over_z), hn::Add(hn::Sub(one, x_over_y), y_over_z),
                       hn::Add(hn::Sub(one, x_over_z), hn::Sub(one, y_over_z))},
                      s);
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
    VI rank[4];
    rank[0] = hn::And(row, hn::Set(di, 255));
    rank[1] = hn::And(hn::ShiftRight<8>(row), hn::Set(di, 255));
    rank[2] = hn::And(hn::ShiftRight<16>(row), hn::Set(di, 255));
    rank[3] = hn::ShiftRight<24>(row);
    StepsFromRanks<4>(rank, s);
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
            const VF stepped = hn::IfThenElse(s.steps[m][a], hn::Sub(o, hn::Set(df, 1.0f)), o);
            const auto term = hn::Set(dd, CornerTerm<N>(m));
            c.offset[a] = ThroughDouble(stepped, [&](auto v) { return hn::Add(v, term); });
        }
        c.falloff = hn::Sub(c.falloff, hn::Mul(c.offset[a], c.offset[a]));
    }
    return c;
}

// The points of a group of kGroup vectors, located and walked, from
// element i of the arrays.
template <int N>
HWY_INLINE void LocateGroup(const float* const (&p)[N], std::size_t i, SimplexLanes<N> (&s)[kGroup]) {
    const DF df;
    for (int k = 0; k < kGroup; ++k) {
        VF point[N];
        for (int a = 0; a < N; ++a) point[a] = hn::LoadU(df, p[a] + i + k * hn::Lanes(df));
        LocateSimplex(point, s[k]);
        Walk(s[k]);
    }
}

// The hashes of corners 0 to N of a group, in bytes and unpacked:
// hash[m][k] for vector k. The last axis is looked up innermost, x
// outermost; corner 0 steps along no axis and corner N along all.
template <int N>
HWY_INLINE void GroupHashes(const SimplexLanes<N> (&s)[kGroup], VI (&hash)[N + 1][kGroup]) {
    const D8 d8;
    V8 cell[N];
    for (int a = 0; a < N; ++a) {
        VI lanes[kGroup];
        for (int k = 0; k < kGroup; ++k) lanes[k] = s[k].cell[a];
        cell[a] = PackBytes(lanes);
    }
    for (int m = 0; m <= N; ++m) {
        V8 h = hn::Zero(d8);
        for (int a = N - 1; a >= 0; --a) {
            V8 index = hn::Add(cell[a], h);
            if (m == N) {
                index = hn::Add(index, hn::Set(d8, 1));
            } else if (m > 0) {
                VI steps[kGroup];
                for (int k = 0; k < kGroup; ++k) steps[k] = OneWhere(s[k].steps[m][a]);
                index = hn::Add(index, PackBytes(steps));
            }
            h = PermBytes(index);
        }
        UnpackBytes(h, hash[m]);
    }
}

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
