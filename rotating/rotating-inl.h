// The bodies of srdnoise2 and srdnoise3, in a header so that a caller
// compiles them inline: a call from an entry point is then one function.
// Included by rotating/rotating.h only.
#pragma once

#include <cstring>

#include "lattice/lanes.h"
#include "lattice/simplex_cell.h"
#include "rotating/sine_cosine.h"

namespace rotating {
namespace detail {

// Axis rows of length 1 and diagonal rows of length sqrt(2), not normalised.
inline constexpr float grad2[8][2] = {
    {-1.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f},
    {-1.0f, 1.0f},  {0.0f, -1.0f}, {0.0f, 1.0f}, {1.0f, -1.0f},
};

// Just below sqrt(2/3): this literal, not the single nearest to the root,
// which is one unit in the last place larger.
inline constexpr float kR = 0.81649655f;

// Row h of grad3u and row h of grad3v form an orthogonal pair, both of length
// sqrt(2), so every rotated gradient keeps that length.
inline constexpr float grad3u[16][3] = {
    {1.0f, 0.0f, 1.0f},  {0.0f, 1.0f, 1.0f},  {-1.0f, 0.0f, 1.0f},  {0.0f, -1.0f, 1.0f},
    {1.0f, 0.0f, -1.0f}, {0.0f, 1.0f, -1.0f}, {-1.0f, 0.0f, -1.0f}, {0.0f, -1.0f, -1.0f},
    {kR, kR, kR},        {-kR, kR, -kR},      {-kR, -kR, kR},       {kR, -kR, -kR},
    {-kR, kR, kR},       {kR, -kR, kR},       {kR, -kR, -kR},       {-kR, kR, -kR},
};
inline constexpr float grad3v[16][3] = {
    {-kR, kR, kR},       {-kR, -kR, kR},      {kR, -kR, kR},        {kR, kR, kR},
    {-kR, -kR, -kR},     {kR, -kR, -kR},      {kR, kR, -kR},        {-kR, kR, -kR},
    {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f},  {-1.0f, 1.0f, 0.0f},  {-1.0f, -1.0f, 0.0f},
    {1.0f, 0.0f, 1.0f},  {-1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, -1.0f},  {0.0f, -1.0f, -1.0f},
};

// The angle's sine and cosine, taken once per call: the singles that the
// correctly rounded double sine and cosine of the angle round to.
using Rotation = SineCosine;

// The turns of gradrot2 and gradrot3, for one gradient or for the gradients
// of all corners at once, lane by lane.
template <class T>
void turn2(T x, T y, T sin_angle, T cos_angle, T& gx, T& gy) {
    gx = cos_angle * x - sin_angle * y;
    gy = sin_angle * x + cos_angle * y;
}

template <class T>
T turn3(T u, T v, T sin_angle, T cos_angle) {
    return cos_angle * u + sin_angle * v;
}

using lattice::Floats2;
using lattice::Floats4;
using lattice::Ints4;
using lattice::splat;

// The 3-D tables with every row padded to four singles, so that one aligned
// load fetches a row. A 2-D row of two singles is fetched as it is.
template <int Rows>
struct alignas(16) PaddedRows {
    float row[Rows][4];
};
template <int Rows, int Columns>
constexpr PaddedRows<Rows> padded(const float (&table)[Rows][Columns]) {
    PaddedRows<Rows> p{};
    for (int h = 0; h < Rows; ++h) {
        for (int a = 0; a < Columns; ++a) p.row[h][a] = table[h][a];
    }
    return p;
}
inline constexpr PaddedRows<16> kGrad3u = padded(grad3u);
inline constexpr PaddedRows<16> kGrad3v = padded(grad3v);

// A padded table row as a vector.
inline Floats4 as_lanes(const float (&row)[4]) {
    Floats4 v;
    std::memcpy(&v, row, sizeof v);
    return v;
}

// Rows 0 to 3 become columns 0 to 3: lane l of column a is lane a of row l.
inline void transpose(Floats4 (&m)[4]) {
    const Floats4 low01 = __builtin_shufflevector(m[0], m[1], 0, 4, 1, 5);
    const Floats4 low23 = __builtin_shufflevector(m[2], m[3], 0, 4, 1, 5);
    const Floats4 high01 = __builtin_shufflevector(m[0], m[1], 2, 6, 3, 7);
    const Floats4 high23 = __builtin_shufflevector(m[2], m[3], 2, 6, 3, 7);
    m[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    m[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    m[2] = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    m[3] = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

// The rotated gradients of the corners, per axis, lane by lane. A 2-D row is
// turned across its components, so the rows are set in columns first; a 3-D
// row turns component by component, so each row is turned whole and the
// turned rows are set in columns.
inline void rotated_gradients(Ints4 hash, Rotation r, Floats4 (&g)[2]) {
    Floats2 row[3];
    for (int l = 0; l < 3; ++l) std::memcpy(&row[l], grad2[hash[l] & 7], sizeof row[l]);
    const Floats4 rows01 = __builtin_shufflevector(row[0], row[1], 0, 1, 2, 3);
    const Floats4 row2 = __builtin_shufflevector(row[2], row[2], 0, 1, -1, -1);
    const Floats4 x = __builtin_shufflevector(rows01, row2, 0, 2, 4, 4);
    const Floats4 y = __builtin_shufflevector(rows01, row2, 1, 3, 5, 5);
    turn2(x, y, splat(r.sin), splat(r.cos), g[0], g[1]);
}

inline void rotated_gradients(Ints4 hash, Rotation r, Floats4 (&g)[3]) {
    Floats4 m[4];
    for (int l = 0; l < 4; ++l) {
        m[l] = turn3(as_lanes(kGrad3u.row[hash[l] & 15]), as_lanes(kGrad3v.row[hash[l] & 15]), splat(r.sin),
                     splat(r.cos));
    }
    transpose(m);
    for (int a = 0; a < 3; ++a) g[a] = m[a];
}

inline Floats4 dot(const Floats4 (&g)[2], const Floats4 (&d)[2]) { return graddotp2(g[0], g[1], d[0], d[1]); }
inline Floats4 dot(const Floats4 (&g)[3], const Floats4 (&d)[3]) { return graddotp3(g[0], g[1], g[2], d[0], d[1], d[2]); }

// Lanes 0 to D added in corner order.
template <int D>
float corner_sum(Floats4 v) {
    float sum = v[0];
    for (int l = 1; l <= D; ++l) sum = sum + v[l];
    return sum;
}

// The corner sums of several quantities at once: the quantities, one per row,
// set in columns, so that lane a of the sum of columns 0 to D is the sum of
// quantity a in corner order. The 2-D falloff and gradient terms share one
// set of columns, the gradient sums moved to lanes 0 and 1; the 3-D ones take
// one set each.
template <int D>
Floats4 row_sums(Floats4 (&m)[4]) {
    transpose(m);
    Floats4 sum = m[0];
    for (int column = 1; column <= D; ++column) sum = sum + m[column];
    return sum;
}

// Lane a of falloff and of gradient: the corner sums of axis a.
struct AxisSums {
    Floats4 falloff;
    Floats4 gradient;
};

inline AxisSums axis_sums(const Floats4 (&falloff)[2], const Floats4 (&gradient)[2]) {
    Floats4 m[4] = {falloff[0], falloff[1], gradient[0], gradient[1]};
    const Floats4 both = row_sums<2>(m);
    return {both, __builtin_shufflevector(both, both, 2, 3, 2, 3)};
}

inline AxisSums axis_sums(const Floats4 (&falloff)[3], const Floats4 (&gradient)[3]) {
    Floats4 f[4] = {falloff[0], falloff[1], falloff[2], Floats4{}};
    Floats4 g[4] = {gradient[0], gradient[1], gradient[2], Floats4{}};
    return {row_sums<3>(f), row_sums<3>(g)};
}

// The output scale of each dimension.
template <int D>
inline constexpr float kScale = D == 2 ? 40.0f : 28.0f;

// The output scales and the derivative factor, as lanes read from memory.
static_assert(kScale<2> == 40.0f && kScale<3> == 28.0f, "the scales of lattice::kLane");
template <int D>
inline const Floats4& scale_lanes() {
    return D == 2 ? lattice::kLane.forty : lattice::kLane.twenty_eight;
}

// The noise at p, and its derivatives through out when every output is
// non-null. The corners are evaluated in lanes (see lattice/simplex_cell.h).
// A corner beyond the falloff radius has every quantity zero, its offset
// included, so that it adds exactly nothing to the value or the derivatives,
// even where the offset is infinite: its terms are selected as the +0 they
// then are, rather than branched on, since which corners fall off changes
// from point to point. Its hash stays in range whatever the inputs, so
// computing its gradient is harmless.
template <int D>
[[gnu::always_inline]] inline float srdnoise(const float (&p)[D], const Rotation& r, float* const (&out)[D]) {
    lattice::SimplexCell<D> s = lattice::locate_simplex(p);
    lattice::walk_ranks(s);
    const lattice::SimplexCorners<D> c = lattice::simplex_corners<D, 0>(s);
    Floats4 g[D];
    rotated_gradients(lattice::simplex_corner_hashes<D, 0>(s), r, g);

    const Ints4 beyond = c.falloff < 0.0f;
    const Floats4 t = c.falloff;
    const Floats4 t2 = t * t;
    const Floats4 t4 = t2 * t2;
    const Floats4 g_dot_d = dot(g, c.offset);
    const float n = kScale<D> * corner_sum<D>(lattice::select(beyond, Floats4{}, g_dot_d * t4));

    bool wanted = true;
    for (float* o : out) wanted = wanted && o;
    if (wanted) {
        // scale * (-8 * sum of t^3 (g.d) d + sum of t^4 g), summed in corner
        // order.
        const Floats4 t3 = t2 * t;
        const Floats4 k = g_dot_d * t3;
        Floats4 falloff_terms[D], gradient_terms[D];
        for (int a = 0; a < D; ++a) {
            falloff_terms[a] = lattice::select(beyond, Floats4{}, k * c.offset[a]);
            gradient_terms[a] = lattice::select(beyond, Floats4{}, t4 * g[a]);
        }
        const AxisSums sums = axis_sums(falloff_terms, gradient_terms);
        const Floats4 d = (sums.gradient + sums.falloff * lattice::kLane.minus_eight) * scale_lanes<D>();
        for (int a = 0; a < D; ++a) *out[a] = d[a];
    }
    return n;
}

}  // namespace detail

inline float srdnoise2(float x, float y, float angle, float* dx, float* dy) {
    return detail::srdnoise<2>({x, y}, sine_cosine(angle), {dx, dy});
}
inline float srdnoise2(float x, float y, const SineCosine& turn, float* dx, float* dy) {
    return detail::srdnoise<2>({x, y}, turn, {dx, dy});
}

inline float srdnoise3(float x, float y, float z, float angle, float* dx, float* dy, float* dz) {
    return detail::srdnoise<3>({x, y, z}, sine_cosine(angle), {dx, dy, dz});
}
inline float srdnoise3(float x, float y, float z, const SineCosine& turn, float* dx, float* dy, float* dz) {
    return detail::srdnoise<3>({x, y, z}, turn, {dx, dy, dz});
}

}  // namespace rotating
