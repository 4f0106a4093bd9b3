// The simplex lattice in two to four dimensions, shared by the simplex and
// rotating-gradient noises: the skew of a point onto the lattice, its cell
// and offsets, the walk through the corners of its simplex, and the offsets,
// falloffs and hashes of those corners.
//
// The corners are evaluated in lanes, lane l of group G for corner 4G + l
// (four dimensions need a second group for corner 4): per axis, the offsets
// of all corners are one vector. Every lane performs exactly the single- or
// double-precision operations of one corner evaluated alone.
#pragma once

#include <cstdint>

#include "lattice/lanes.h"
#include "lattice/lattice_cell.h"
#include "lattice/perm.h"

namespace lattice {

typedef double Doubles4 __attribute__((vector_size(32)));

// The skew onto the simplex lattice and back, the falloff start, and per
// group the corner terms m * G added to the offsets of corner m. Corner 0
// adds -0.0, which leaves every offset as it is, -0.0 included, as if it
// added nothing. The nine-decimal values are used as written, not as the
// exact irrationals they approximate.
template <int N>
struct SimplexShape;

template <>
struct SimplexShape<2> {
    static constexpr double skew = 0.366025403;
    static constexpr double unskew = 0.211324865;
    static constexpr double last_term = 0.42264973;
    static constexpr float falloff_start = 0.5f;
    static constexpr Doubles4 terms[1] = {{-0.0, unskew, last_term, 0.0}};
};

template <>
struct SimplexShape<3> {
    static constexpr double skew = 0.333333333;
    static constexpr double unskew = 0.166666667;
    static constexpr float falloff_start = 0.6f;
    static constexpr Doubles4 terms[1] = {{-0.0, 0.166666667, 0.333333334, 0.500000001}};
};

template <>
struct SimplexShape<4> {
    static constexpr double skew = 0.309016994;
    static constexpr double unskew = 0.138196601;
    static constexpr float falloff_start = 0.6f;
    static constexpr Doubles4 terms[2] = {{-0.0, 0.138196601, 0.276393202, 0.414589803},
                                          {0.552786404, 0.0, 0.0, 0.0}};
};

// The simplex that holds a point: its cell, wrapped to eight bits, the
// point's offsets from corner 0, lane a for axis a (the lanes past N are not
// offsets), and the rank of each axis in the walk from corner 0 (all zeros)
// to corner N (all ones): corner m has a one on each axis of rank at least
// N - m, so the axis of rank N - 1 is stepped first.
template <int N>
struct SimplexCell {
    int cell[N];
    Floats4 offset;
    int rank[N];
};

// The cell and offsets of p; the ranks are left to the walk of the
// dimension. The coordinates are skewed, floored and unskewed at once, lane k
// for axis k; lanes past N repeat the last axis and are ignored.
template <int N>
inline SimplexCell<N> locate_simplex(const float (&p)[N]) {
    using S = SimplexShape<N>;
    Floats4 point = splat(p[N - 1]);
    for (int a = 0; a < N - 1; ++a) point[a] = p[a];
    float sum = p[0];
    for (int a = 1; a < N; ++a) sum = sum + p[a];
    // The product in double, rounded once to single.
    const float skew = static_cast<float>(sum * S::skew);
    const Ints4 cell = lattice_cells(point + skew).index;

    // Summed in double, where a sum of four 32-bit cells is exact, so that
    // cells near the 32-bit limits do not overflow; the cells are widened in
    // the vector unit, as the unskew needs them. Two cells are summed in both
    // lanes of a pair, which then needs no broadcast.
    Floats4 unskew;
    if constexpr (N == 2) {
        const Doubles2 cells = widen_pair(cell);
        const Doubles2 sum = cells + __builtin_shufflevector(cells, cells, 1, 0);
        unskew = narrow_pair(sum * kLane.unskew2);
    } else {
        const Doubles4 cells = __builtin_convertvector(cell, Doubles4);
        double cell_sum = cells[0];
        for (int a = 1; a < N; ++a) cell_sum = cell_sum + cells[a];
        unskew = splat(static_cast<float>(cell_sum * S::unskew));
    }
    const Floats4 origin = __builtin_convertvector(cell, Floats4) - unskew;
    const Floats4 offset = point - origin;

    SimplexCell<N> s;
    s.offset = offset;
    for (int a = 0; a < N; ++a) s.cell[a] = cell[a] & 255;
    return s;
}

// Of two equal offsets, y is stepped first.
inline void walk_ranks(SimplexCell<2>& s) {
    s.rank[0] = s.offset[0] > s.offset[1];
    s.rank[1] = 1 - s.rank[0];
}

// One axis outranks another when it is stepped first of the two: this is the
// tree of tests x0 >= y0, then y0 >= z0 or y0 < z0, then x0 >= z0 or x0 < z0,
// for every ordered input, so of two equal offsets the earlier axis is
// stepped first. A NaN offset may take another walk, but the noise is NaN
// whichever walk it takes.
inline void walk_ranks(SimplexCell<3>& s) {
    const float x0 = s.offset[0], y0 = s.offset[1], z0 = s.offset[2];
    const int x_over_y = x0 >= y0, x_over_z = x0 >= z0, y_over_z = y0 >= z0;
    s.rank[0] = x_over_y + x_over_z;
    s.rank[1] = (1 - x_over_y) + y_over_z;
    s.rank[2] = (1 - x_over_z) + (1 - y_over_z);
}

// The hash of corner m: the last axis looked up innermost, x outermost. The
// indices are unsigned, so that they address the table as they are.
template <int N>
inline int simplex_corner_hash(const SimplexCell<N>& s, int m) {
    unsigned hash = 0;
    for (int a = N - 1; a >= 0; --a) {
        hash = perm[static_cast<unsigned>(s.cell[a]) + static_cast<unsigned>(s.rank[a] >= N - m) + hash];
    }
    return static_cast<int>(hash);
}

// The hashes of the corners of group G, 0 in lanes past corner N. Every hash
// stays in range whatever the inputs.
template <int N, int G>
inline Ints4 simplex_corner_hashes(const SimplexCell<N>& s) {
    Ints4 hash{};
    for (int l = 0; l < 4 && 4 * G + l <= N; ++l) hash[l] = simplex_corner_hash(s, 4 * G + l);
    return hash;
}

// In two dimensions both hashes corner 1 may have are looked up, from the
// cell alone, and the walk's one is chosen afterwards, so that the lookups do
// not wait for the comparison of the offsets.
template <>
inline Ints4 simplex_corner_hashes<2, 0>(const SimplexCell<2>& s) {
    const unsigned i = static_cast<unsigned>(s.cell[0]), j = static_cast<unsigned>(s.cell[1]);
    const unsigned low = perm[j], high = perm[j + 1];
    const int x_first = perm[i + 1 + low], y_first = perm[i + high];
    return Ints4{perm[i + low], s.rank[0] ? x_first : y_first, perm[i + 1 + high], 0};
}

// The offsets of the corners of group G, per axis, and their falloffs
// R - d0^2 - d1^2 ..., subtracted from left to right.
template <int N>
struct SimplexCorners {
    Floats4 offset[N];
    Floats4 falloff;
};

template <int N, int G>
inline SimplexCorners<N> simplex_corners(const SimplexCell<N>& s);

// In two dimensions corner 1 steps x when x0 > y0 and y otherwise, as
// walk_ranks has it, and corner 2 steps both. Each axis's offset of corner 1
// is formed both stepped and not, by the arithmetic of that walk, and the
// walk's one is chosen afterwards, so that the comparison is not in the way
// of the double additions. Only corners 1 and 2 add a term, two lanes in
// double each.
template <>
inline SimplexCorners<2> simplex_corners<2, 0>(const SimplexCell<2>& s) {
    const Floats4 o = s.offset;
    const Doubles2 stepped = widen_pair(o - kLane.one);
    const Doubles2 unstepped = widen_pair(o);
    // The middle corner's term is the unskew factor.
    const Doubles2 term1 = kLane.unskew2, term2 = kLane.last_term2;
    const Floats4 last = narrow_pair(stepped + term2);
    const Ints4 x_first = splat(s.offset[1]) < splat(s.offset[0]);
    const Ints4 steps = x_first ^ kLane.lane1_bits;
    const Floats4 middle = select(steps, narrow_pair(stepped + term1), narrow_pair(unstepped + term1));
    const Floats4 first_middle = __builtin_shufflevector(o, middle, 0, 4, 1, 5);
    SimplexCorners<2> c;
    c.offset[0] = __builtin_shufflevector(first_middle, last, 0, 1, 4, 4);
    c.offset[1] = __builtin_shufflevector(first_middle, last, 2, 3, 5, 5);
    c.falloff = kLane.falloff_start2;
    for (int a = 0; a < 2; ++a) c.falloff = c.falloff - c.offset[a] * c.offset[a];
    return c;
}

template <int N, int G>
inline SimplexCorners<N> simplex_corners(const SimplexCell<N>& s) {
    // Lane l steps axis a when the axis's rank is at least N - (4G + l).
    constexpr int first = 4 * G;
    const Ints4 least_rank = Ints4{N - first, N - first - 1, N - first - 2, N - first - 3};
    SimplexCorners<N> c;
    c.falloff = splat(SimplexShape<N>::falloff_start);
    for (int a = 0; a < N; ++a) {
        const Ints4 steps = (Ints4{} + s.rank[a]) >= least_rank;
        const Floats4 o = splat(s.offset[a]);
        const Floats4 stepped = select(steps, o - 1.0f, o);
        const Doubles4 shifted = __builtin_convertvector(stepped, Doubles4) + SimplexShape<N>::terms[G];
        c.offset[a] = __builtin_convertvector(shifted, Floats4);
        c.falloff = c.falloff - c.offset[a] * c.offset[a];
    }
    return c;
}

}  // namespace lattice
