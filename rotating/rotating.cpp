// Rotating-gradient simplex noise: the fixed gradient sets, their rotation,
// and the 2-D and 3-D noises with their analytic derivatives.
#include "rotating/rotating.h"

#include <cmath>
#include <cstring>

#include "lattice/lanes.h"
#include "lattice/simplex_cell.h"

namespace rotating {
namespace {

// Axis rows of length 1 and diagonal rows of length sqrt(2), not normalised.
constexpr float grad2[8][2] = {
    {-1.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f},
    {-1.0f, 1.0f},  {0.0f, -1.0f}, {0.0f, 1.0f}, {1.0f, -1.0f},
};

// Just below sqrt(2/3): this literal, not the single nearest to the root,
// which is one unit in the last place larger.
constexpr float kR = 0.81649655f;

// Row h of grad3u and row h of grad3v form an orthogonal pair, both of length
// sqrt(2), so every rotated gradient keeps that length.
constexpr float grad3u[16][3] = {
    {1.0f, 0.0f, 1.0f},  {0.0f, 1.0f, 1.0f},  {-1.0f, 0.0f, 1.0f},  {0.0f, -1.0f, 1.0f},
    {1.0f, 0.0f, -1.0f}, {0.0f, 1.0f, -1.0f}, {-1.0f, 0.0f, -1.0f}, {0.0f, -1.0f, -1.0f},
    {kR, kR, kR},        {-kR, kR, -kR},      {-kR, -kR, kR},       {kR, -kR, -kR},
    {-kR, kR, kR},       {kR, -kR, kR},       {kR, -kR, -kR},       {-kR, kR, -kR},
};
constexpr float grad3v[16][3] = {
    {-kR, kR, kR},       {-kR, -kR, kR},      {kR, -kR, kR},        {kR, kR, kR},
    {-kR, -kR, -kR},     {kR, -kR, -kR},      {kR, kR, -kR},        {-kR, kR, -kR},
    {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f},  {-1.0f, 1.0f, 0.0f},  {-1.0f, -1.0f, 0.0f},
    {1.0f, 0.0f, 1.0f},  {-1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, -1.0f},  {0.0f, -1.0f, -1.0f},
};

// The angle's sine and cosine, taken once per call in double and each
// rounded to single. The C library's sincos shares one argument reduction
// between the two; for every single widened to double it returns the bits its
// sin and cos return, in each of the library's processor-specific versions.
struct Rotation {
    float sin;
    float cos;
};

Rotation rotation(float angle) {
    double s, c;
    sincos(static_cast<double>(angle), &s, &c);
    return {static_cast<float>(s), static_cast<float>(c)};
}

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

using lattice::Floats4;
using lattice::Ints4;
using lattice::splat;

// The 3-D tables with every row padded to four singles, so that one aligned
// load fetches a row.
struct alignas(16) PaddedRows {
    float row[16][4];
};
constexpr PaddedRows padded(const float (&table)[16][3]) {
    PaddedRows p{};
    for (int h = 0; h < 16; ++h) {
        for (int a = 0; a < 3; ++a) p.row[h][a] = table[h][a];
    }
    return p;
}
constexpr PaddedRows kGrad3u = padded(grad3u);
constexpr PaddedRows kGrad3v = padded(grad3v);

// A table row as a vector, lanes past the row 0.
template <int Columns>
Floats4 as_lanes(const float (&row)[Columns]) {
    Floats4 v{};
    std::memcpy(&v, row, sizeof row);
    return v;
}

// Rows 0 to 3 become columns 0 to 3: lane l of column a is lane a of row l.
void transpose(Floats4 (&m)[4]) {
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
void rotated_gradients(Ints4 hash, Rotation r, Floats4 (&g)[2]) {
    Floats4 m[4] = {};
    for (int l = 0; l < 3; ++l) m[l] = as_lanes(grad2[hash[l] & 7]);
    transpose(m);
    turn2(m[0], m[1], splat(r.sin), splat(r.cos), g[0], g[1]);
}

void rotated_gradients(Ints4 hash, Rotation r, Floats4 (&g)[3]) {
    Floats4 m[4];
    for (int l = 0; l < 4; ++l) {
        m[l] = turn3(as_lanes(kGrad3u.row[hash[l] & 15]), as_lanes(kGrad3v.row[hash[l] & 15]), splat(r.sin),
                     splat(r.cos));
    }
    transpose(m);
    for (int a = 0; a < 3; ++a) g[a] = m[a];
}

Floats4 dot(const Floats4 (&g)[2], const Floats4 (&d)[2]) { return graddotp2(g[0], g[1], d[0], d[1]); }
Floats4 dot(const Floats4 (&g)[3], const Floats4 (&d)[3]) { return graddotp3(g[0], g[1], g[2], d[0], d[1], d[2]); }

// Lanes 0 to D added in corner order.
template <int D>
float corner_sum(Floats4 v) {
    float sum = v[0];
    for (int l = 1; l <= D; ++l) sum = sum + v[l];
    return sum;
}

// The output scale of each dimension.
template <int D>
inline constexpr float kScale = D == 2 ? 40.0f : 28.0f;

// The noise at p, and its derivatives through out when every output is
// non-null. The corners are evaluated in lanes (see lattice/simplex_cell.h).
// A corner beyond the falloff radius has every quantity zero, its offset
// included, so that it adds exactly nothing to the value or the derivatives,
// even where the offset is infinite: its terms are selected as the +0 they
// then are, rather than branched on, since which corners fall off changes
// from point to point. Its hash stays in range whatever the inputs, so
// computing its gradient is harmless.
template <int D>
float srdnoise(const float (&p)[D], float angle, float scale, float* const (&out)[D]) {
    const Rotation r = rotation(angle);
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
    const float n = scale * corner_sum<D>(lattice::select(beyond, Floats4{}, g_dot_d * t4));

    bool wanted = true;
    for (float* o : out) wanted = wanted && o;
    if (wanted) {
        // scale * (-8 * sum of t^3 (g.d) d + sum of t^4 g), summed in corner
        // order.
        const Floats4 t3 = t2 * t;
        const Floats4 k = g_dot_d * t3;
        for (int a = 0; a < D; ++a) {
            const float falloff_sum = corner_sum<D>(lattice::select(beyond, Floats4{}, k * c.offset[a])) * -8.0f;
            const float gradient_sum = corner_sum<D>(lattice::select(beyond, Floats4{}, t4 * g[a]));
            *out[a] = (gradient_sum + falloff_sum) * scale;
        }
    }
    return n;
}

}  // namespace

void gradrot2(int hash, float sin_angle, float cos_angle, float* gx, float* gy) {
    const float* g = grad2[hash & 7];
    turn2(g[0], g[1], sin_angle, cos_angle, *gx, *gy);
}

void gradrot3(int hash, float sin_angle, float cos_angle, float* gx, float* gy, float* gz) {
    const float* u = grad3u[hash & 15];
    const float* v = grad3v[hash & 15];
    *gx = turn3(u[0], v[0], sin_angle, cos_angle);
    *gy = turn3(u[1], v[1], sin_angle, cos_angle);
    *gz = turn3(u[2], v[2], sin_angle, cos_angle);
}

float srdnoise2(float x, float y, float angle, float* dx, float* dy) {
    return srdnoise<2>({x, y}, angle, kScale<2>, {dx, dy});
}

float srdnoise3(float x, float y, float z, float angle, float* dx, float* dy, float* dz) {
    return srdnoise<3>({x, y, z}, angle, kScale<3>, {dx, dy, dz});
}

}  // namespace rotating
