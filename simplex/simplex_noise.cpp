#include "simplex/simplex_noise.h"

#include <cstdint>
#include <utility>

#include "lattice/gradients.h"
#include "lattice/lattice_cell.h"
#include "lattice/perm.h"

namespace simplex {
namespace {

// For each comparison code of the four-dimensional walk, the rank of x, y, z
// and w among the four offsets (3 for the largest). Rows no ordering produces
// are zero, so a NaN offset still walks inside the cell.
const unsigned char simplex[64][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 0, 0, 0}, {0, 2, 3, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 0},
    {0, 2, 1, 3}, {0, 0, 0, 0}, {0, 3, 1, 2}, {0, 3, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 3, 2, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {1, 2, 0, 3}, {0, 0, 0, 0}, {1, 3, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 3, 1}, {0, 0, 0, 0}, {2, 1, 3, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {2, 0, 1, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 0, 1, 2}, {3, 0, 2, 1}, {0, 0, 0, 0}, {3, 1, 2, 0},
    {2, 1, 0, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 1, 0, 2}, {0, 0, 0, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
};

// The skew onto the simplex lattice and back, the corner terms m * G for the
// corners m = 1..N, the falloff start and the output scale. The nine-decimal
// values are used as written, not as the exact irrationals they approximate.
template <int N>
struct Shape;

template <>
struct Shape<2> {
    static constexpr double skew = 0.366025403;
    static constexpr double unskew = 0.211324865;
    static constexpr double corner_term[2] = {0.211324865, 0.42264973};
    static constexpr float falloff_start = 0.5f;
    static constexpr float scale = 40.0f;
};

template <>
struct Shape<3> {
    static constexpr double skew = 0.333333333;
    static constexpr double unskew = 0.166666667;
    static constexpr double corner_term[3] = {0.166666667, 0.333333334, 0.500000001};
    static constexpr float falloff_start = 0.6f;
    static constexpr float scale = 32.0f;
};

template <>
struct Shape<4> {
    static constexpr double skew = 0.309016994;
    static constexpr double unskew = 0.138196601;
    static constexpr double corner_term[4] = {0.138196601, 0.276393202, 0.414589803, 0.552786404};
    static constexpr float falloff_start = 0.6f;
    static constexpr float scale = 27.0f;
};

Ranks<2> ranks(const float (&o)[2]) { return ranks2(o[0], o[1]); }
Ranks<3> ranks(const float (&o)[3]) { return ranks3(o[0], o[1], o[2]); }
Ranks<4> ranks(const float (&o)[4]) { return ranks4(o[0], o[1], o[2], o[3]); }

float gradient(int hash, const float (&d)[2]) { return lattice::grad2(hash, d[0], d[1]); }
float gradient(int hash, const float (&d)[3]) { return lattice::grad3(hash, d[0], d[1], d[2]); }
float gradient(int hash, const float (&d)[4]) { return lattice::grad4(hash, d[0], d[1], d[2], d[3]); }

// The contribution of corner M of the simplex. A corner beyond the falloff
// radius adds +0, the value skipping it would add; it is selected rather than
// branched on, because which corners fall off changes from point to point.
// Its hash stays in range whatever the inputs, so computing it is harmless.
template <int N, int M>
float corner(const int (&cell)[N], const float (&offset)[N], const Ranks<N>& rank) {
    int step[N];
    float d[N];
    for (int a = 0; a < N; ++a) {
        step[a] = rank[a] >= N - M;
        if constexpr (M == 0) {
            d[a] = offset[a];
        } else {
            d[a] = static_cast<float>(offset[a] - step[a] + Shape<N>::corner_term[M - 1]);
        }
    }
    // The last axis is looked up innermost, x outermost.
    int hash = 0;
    for (int a = N - 1; a >= 0; --a) hash = lattice::perm[(cell[a] & 255) + step[a] + hash];

    float f = Shape<N>::falloff_start;
    for (int a = 0; a < N; ++a) f = f - d[a] * d[a];
    const float f2 = f * f;
    const float f4 = f2 * f2;
    return lattice::choose(f < 0, 0.0f, gradient(hash, d) * f4);
}

// Corners 0 to N, added in that order.
template <int N, int... M>
float corner_sum(const int (&cell)[N], const float (&offset)[N], const Ranks<N>& rank,
                 std::integer_sequence<int, 0, M...>) {
    float total = corner<N, 0>(cell, offset, rank);
    ((total = total + corner<N, M>(cell, offset, rank)), ...);
    return total;
}

template <int N>
float noise(const float (&p)[N]) {
    using S = Shape<N>;
    float sum = p[0];
    for (int a = 1; a < N; ++a) sum = sum + p[a];
    const float s = sum * S::skew;

    // Summed in 64 bits: four cells near the 32-bit limits must not overflow,
    // and the sum is exact in double for the unskew.
    int cell[N];
    std::int64_t cell_sum = 0;
    for (int a = 0; a < N; ++a) {
        cell[a] = lattice::lattice_floor(p[a] + s);
        cell_sum += cell[a];
    }
    const float t = cell_sum * S::unskew;

    float offset[N];
    for (int a = 0; a < N; ++a) {
        const float origin = cell[a] - t;
        offset[a] = p[a] - origin;
    }
    const Ranks<N> rank = ranks(offset);

    return corner_sum<N>(cell, offset, rank, std::make_integer_sequence<int, N + 1>{}) * S::scale;
}

float corner1(int hash, float d) {
    float f = 1.0f - d * d;
    f = f * f;
    f = f * f;
    return lattice::grad1(hash, d) * f;
}

}  // namespace

// Both falloffs are at least 0 for an offset in [0, 1], so there is no sign
// test. The offset is the lattice floor's own, which places coordinates
// beyond the 32-bit cells on a lattice point, where the noise is 0.
float snoise1(float x) {
    const lattice::Cell cell = lattice::lattice_cell(x);
    const int i0 = cell.index;
    const int i1 = i0 + 1;
    const float x0 = cell.offset;
    const float x1 = x0 - 1;
    return (corner1(lattice::perm[i0 & 255], x0) + corner1(lattice::perm[i1 & 255], x1)) * 0.25f;
}

float snoise2(float x, float y) { return noise<2>({x, y}); }
float snoise3(float x, float y, float z) { return noise<3>({x, y, z}); }
float snoise4(float x, float y, float z, float w) { return noise<4>({x, y, z, w}); }

Ranks<2> ranks2(float x0, float y0) {
    const int x_first = x0 > y0;
    return {x_first, 1 - x_first};
}

// One axis outranks another when it is stepped first of the two. This is the
// tree of tests x0 >= y0, then y0 >= z0 or y0 < z0, then x0 >= z0 or x0 < z0,
// for every ordered input; a NaN offset may take another walk, but the noise
// is NaN whichever walk it takes.
Ranks<3> ranks3(float x0, float y0, float z0) {
    const int x_over_y = x0 >= y0, x_over_z = x0 >= z0, y_over_z = y0 >= z0;
    return {x_over_y + x_over_z, (1 - x_over_y) + y_over_z, (1 - x_over_z) + (1 - y_over_z)};
}

Ranks<4> ranks4(float x0, float y0, float z0, float w0) {
    const int code = 32 * (x0 > y0) + 16 * (x0 > z0) + 8 * (y0 > z0) + 4 * (x0 > w0) + 2 * (y0 > w0) + (z0 > w0);
    return rank_row(code);
}

Ranks<4> rank_row(int code) {
    const unsigned char* r = simplex[code];
    return {r[0], r[1], r[2], r[3]};
}

}  // namespace simplex
