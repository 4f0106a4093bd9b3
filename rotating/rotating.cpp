// Rotating-gradient simplex noise: the fixed gradient sets, their rotation,
// and the 2-D and 3-D noises with their analytic derivatives.
#include "rotating/rotating.h"

#include <cmath>
#include <cstdint>

#include "lattice/lattice_cell.h"
#include "lattice/perm.h"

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
// rounded to single.
struct Rotation {
    float sin;
    float cos;
};

Rotation rotation(float angle) {
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    return {s, c};
}

// One corner of the simplex: its offset from the point, its falloff and the
// falloff's powers, its rotated gradient and its contribution to the noise.
// A corner beyond the falloff radius keeps every quantity zero, its offset
// included, so that it adds exactly nothing to the value or the derivatives,
// even where the offset is infinite.
template <int D>
struct Corner {
    float d[D];
    float t, t2, t4;
    float g[D];
    float q;
};

template <int D>
float dot(const float (&g)[D], const float (&d)[D]) {
    if constexpr (D == 2) {
        return graddotp2(g[0], g[1], d[0], d[1]);
    } else {
        return graddotp3(g[0], g[1], g[2], d[0], d[1], d[2]);
    }
}

// cell holds the corner's lattice index per axis, each wrapped to eight bits
// and then stepped by at most one, so every perm read stays inside the table.
template <int D>
Corner<D> corner(const float (&d)[D], const int (&cell)[D], float falloff_start, Rotation r) {
    float t = falloff_start;
    for (int a = 0; a < D; ++a) t = t - d[a] * d[a];
    Corner<D> c{};
    if (t < 0.0f) return c;
    int hash = 0;
    for (int a = D - 1; a >= 0; --a) hash = lattice::perm[cell[a] + hash];
    if constexpr (D == 2) {
        gradrot2(hash, r.sin, r.cos, &c.g[0], &c.g[1]);
    } else {
        gradrot3(hash, r.sin, r.cos, &c.g[0], &c.g[1], &c.g[2]);
    }
    for (int a = 0; a < D; ++a) c.d[a] = d[a];
    c.t = t;
    c.t2 = t * t;
    c.t4 = c.t2 * c.t2;
    c.q = dot(c.g, c.d) * c.t4;
    return c;
}

// scale · (-8 · sum of t^3 (g.d) d + sum of t^4 g), built in the outputs
// themselves: corner 0's term overwrites whatever they held, the others add
// to it, then come the -8, the t^4 g sums and the scale.
template <int D, int N>
void write_derivatives(const Corner<D> (&c)[N], float scale, float* const (&out)[D]) {
    for (int n = 0; n < N; ++n) {
        const float t3 = c[n].t2 * c[n].t;
        const float k = dot(c[n].g, c[n].d) * t3;
        for (int a = 0; a < D; ++a) {
            const float term = k * c[n].d[a];
            *out[a] = n == 0 ? term : *out[a] + term;
        }
    }
    for (int a = 0; a < D; ++a) *out[a] *= -8.0f;
    for (int a = 0; a < D; ++a) {
        float gradient_sum = c[0].t4 * c[0].g[a];
        for (int n = 1; n < N; ++n) gradient_sum = gradient_sum + c[n].t4 * c[n].g[a];
        *out[a] = gradient_sum + *out[a];
    }
    for (int a = 0; a < D; ++a) *out[a] *= scale;
}

}  // namespace

void gradrot2(int hash, float sin_angle, float cos_angle, float* gx, float* gy) {
    const float* g = grad2[hash & 7];
    *gx = cos_angle * g[0] - sin_angle * g[1];
    *gy = sin_angle * g[0] + cos_angle * g[1];
}

void gradrot3(int hash, float sin_angle, float cos_angle, float* gx, float* gy, float* gz) {
    const float* u = grad3u[hash & 15];
    const float* v = grad3v[hash & 15];
    *gx = cos_angle * u[0] + sin_angle * v[0];
    *gy = cos_angle * u[1] + sin_angle * v[1];
    *gz = cos_angle * u[2] + sin_angle * v[2];
}

float srdnoise2(float x, float y, float angle, float* dx, float* dy) {
    const Rotation rot = rotation(angle);

    const float s = (x + y) * 0.366025403;
    const int i = lattice::lattice_floor(x + s);
    const int j = lattice::lattice_floor(y + s);
    // Summed in 64 bits: cells near the ends of the 32-bit range would overflow.
    const float u = (std::int64_t{i} + j) * 0.211324865;
    const float origin_x = i - u;
    const float origin_y = j - u;
    const float x0 = x - origin_x;
    const float y0 = y - origin_y;

    // The middle corner steps along the axis with the larger offset, y on a tie.
    const int i1 = x0 > y0;
    const int j1 = 1 - i1;
    const float x1 = x0 - i1 + 0.211324865;
    const float y1 = y0 - j1 + 0.211324865;
    const float x2 = x0 - 1 + 0.42264973;
    const float y2 = y0 - 1 + 0.42264973;

    const int ii = i & 255;
    const int jj = j & 255;
    const Corner<2> c[3] = {
        corner<2>({x0, y0}, {ii, jj}, 0.5f, rot),
        corner<2>({x1, y1}, {ii + i1, jj + j1}, 0.5f, rot),
        corner<2>({x2, y2}, {ii + 1, jj + 1}, 0.5f, rot),
    };
    const float n = 40.0f * ((c[0].q + c[1].q) + c[2].q);

    if (dx && dy) write_derivatives(c, 40.0f, {dx, dy});
    return n;
}

float srdnoise3(float x, float y, float z, float angle, float* dx, float* dy, float* dz) {
    const Rotation rot = rotation(angle);

    const float s = ((x + y) + z) * 0.333333333;
    const int i = lattice::lattice_floor(x + s);
    const int j = lattice::lattice_floor(y + s);
    const int k = lattice::lattice_floor(z + s);
    // Summed in 64 bits: cells near the ends of the 32-bit range would overflow.
    const float u = (std::int64_t{i} + j + k) * 0.166666667;
    const float origin_x = i - u;
    const float origin_y = j - u;
    const float origin_z = k - u;
    const float x0 = x - origin_x;
    const float y0 = y - origin_y;
    const float z0 = z - origin_z;

    // Corner 1 steps along the axis with the largest offset, corner 2 along
    // all but the one with the smallest; on equal offsets the earlier axis
    // counts as the larger. Selected without branches: the offsets vary from
    // call to call.
    const bool x_ge_y = x0 >= y0;
    const bool y_ge_z = y0 >= z0;
    const bool x_ge_z = x0 >= z0;
    const int i1 = x_ge_y && x_ge_z;
    const int j1 = !x_ge_y && y_ge_z;
    const int k1 = !y_ge_z && !x_ge_z;
    const int i2 = x_ge_y || x_ge_z;
    const int j2 = !x_ge_y || y_ge_z;
    const int k2 = !y_ge_z || !x_ge_z;
    const float x1 = x0 - i1 + 0.166666667;
    const float y1 = y0 - j1 + 0.166666667;
    const float z1 = z0 - k1 + 0.166666667;
    const float x2 = x0 - i2 + 0.333333334;
    const float y2 = y0 - j2 + 0.333333334;
    const float z2 = z0 - k2 + 0.333333334;
    const float x3 = x0 - 1 + 0.500000001;
    const float y3 = y0 - 1 + 0.500000001;
    const float z3 = z0 - 1 + 0.500000001;

    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;
    const Corner<3> c[4] = {
        corner<3>({x0, y0, z0}, {ii, jj, kk}, 0.6f, rot),
        corner<3>({x1, y1, z1}, {ii + i1, jj + j1, kk + k1}, 0.6f, rot),
        corner<3>({x2, y2, z2}, {ii + i2, jj + j2, kk + k2}, 0.6f, rot),
        corner<3>({x3, y3, z3}, {ii + 1, jj + 1, kk + 1}, 0.6f, rot),
    };
    const float n = 28.0f * (((c[0].q + c[1].q) + c[2].q) + c[3].q);

    if (dx && dy && dz) write_derivatives(c, 28.0f, {dx, dy, dz});
    return n;
}

}  // namespace rotating
