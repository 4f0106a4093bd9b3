#include "lattice/noise.h"

#include "lattice/gradients.h"
#include "lattice/lattice_cell.h"
#include "lattice/perm.h"

namespace lattice {
namespace {

// The quintic 6t^5 - 15t^4 + 10t^3.
inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float lerp(float t, float a, float b) { return a + t * (b - a); }

// One coordinate's two cells (wrapped to eight bits) and offsets, and its
// fade weight. Index 0 is the i0 side, index 1 the i1 side.
struct Axis {
    int cell[2];
    float offset[2];
    float fade;
};

// How a cell index is wrapped before the 8-bit mask. The plain noise leaves
// it alone; the periodic noise takes the remainder by the axis's period.
struct PlainWrap {
    int operator()(int cell) const { return cell; }
};

// A period below 1 has no tile; it wraps like the plain noise's 256 cells,
// which also keeps the remainder clear of a division by zero.
struct PeriodicWrap {
    explicit PeriodicWrap(int p) : period(p >= 1 ? p : 256) {}
    int operator()(int cell) const { return cell % period; }
    int period;
};

template <class Wrap>
inline Axis make_axis(float c, Wrap wrap) {
    const Cell floor = lattice_cell(c);
    Axis a;
    a.offset[0] = floor.offset;
    a.offset[1] = a.offset[0] - 1;
    a.cell[1] = wrap(floor.index + 1) & 255;
    a.cell[0] = wrap(floor.index) & 255;
    a.fade = fade(a.offset[0]);
    return a;
}

template <class Wrap>
float gradient_noise1(float x, Wrap wx) {
    const Axis X = make_axis(x, wx);
    const float g0 = grad1(perm[X.cell[0]], X.offset[0]);
    const float g1 = grad1(perm[X.cell[1]], X.offset[1]);
    return 0.188f * lerp(X.fade, g0, g1);
}

template <class Wrap>
float gradient_noise2(float x, float y, Wrap wx, Wrap wy) {
    const Axis X = make_axis(x, wx), Y = make_axis(y, wy);
    auto g = [&](int a, int b) {
        return grad2(perm[X.cell[a] + perm[Y.cell[b]]], X.offset[a], Y.offset[b]);
    };
    const float b0 = lerp(Y.fade, g(0, 0), g(0, 1));
    const float b1 = lerp(Y.fade, g(1, 0), g(1, 1));
    return 0.507f * lerp(X.fade, b0, b1);
}

template <class Wrap>
float gradient_noise3(float x, float y, float z, Wrap wx, Wrap wy, Wrap wz) {
    const Axis X = make_axis(x, wx), Y = make_axis(y, wy), Z = make_axis(z, wz);
    auto g = [&](int a, int b, int c) {
        return grad3(perm[X.cell[a] + perm[Y.cell[b] + perm[Z.cell[c]]]], X.offset[a], Y.offset[b],
                     Z.offset[c]);
    };
    auto along_z = [&](int a, int b) { return lerp(Z.fade, g(a, b, 0), g(a, b, 1)); };
    const float b0 = lerp(Y.fade, along_z(0, 0), along_z(0, 1));
    const float b1 = lerp(Y.fade, along_z(1, 0), along_z(1, 1));
    return 0.936f * lerp(X.fade, b0, b1);
}

template <class Wrap>
float gradient_noise4(float x, float y, float z, float w, Wrap wx, Wrap wy, Wrap wz, Wrap ww) {
    const Axis X = make_axis(x, wx), Y = make_axis(y, wy), Z = make_axis(z, wz), W = make_axis(w, ww);
    auto g = [&](int a, int b, int c, int d) {
        return grad4(perm[X.cell[a] + perm[Y.cell[b] + perm[Z.cell[c] + perm[W.cell[d]]]]],
                     X.offset[a], Y.offset[b], Z.offset[c], W.offset[d]);
    };
    auto along_w = [&](int a, int b, int c) { return lerp(W.fade, g(a, b, c, 0), g(a, b, c, 1)); };
    auto along_z = [&](int a, int b) { return lerp(Z.fade, along_w(a, b, 0), along_w(a, b, 1)); };
    const float b0 = lerp(Y.fade, along_z(0, 0), along_z(0, 1));
    const float b1 = lerp(Y.fade, along_z(1, 0), along_z(1, 1));
    return 0.87f * lerp(X.fade, b0, b1);
}

}  // namespace

float noise1(float x) { return gradient_noise1(x, PlainWrap{}); }
float noise2(float x, float y) { return gradient_noise2(x, y, PlainWrap{}, PlainWrap{}); }
float noise3(float x, float y, float z) {
    return gradient_noise3(x, y, z, PlainWrap{}, PlainWrap{}, PlainWrap{});
}
float noise4(float x, float y, float z, float w) {
    return gradient_noise4(x, y, z, w, PlainWrap{}, PlainWrap{}, PlainWrap{}, PlainWrap{});
}

float pnoise1(float x, int px) { return gradient_noise1(x, PeriodicWrap(px)); }
float pnoise2(float x, float y, int px, int py) {
    return gradient_noise2(x, y, PeriodicWrap(px), PeriodicWrap(py));
}
float pnoise3(float x, float y, float z, int px, int py, int pz) {
    return gradient_noise3(x, y, z, PeriodicWrap(px), PeriodicWrap(py), PeriodicWrap(pz));
}
float pnoise4(float x, float y, float z, float w, int px, int py, int pz, int pw) {
    return gradient_noise4(x, y, z, w, PeriodicWrap(px), PeriodicWrap(py), PeriodicWrap(pz),
                           PeriodicWrap(pw));
}

}  // namespace lattice
