// Vector kernels of the classic gradient noise and its periodic variants
// (lattice/gradient_noise.h), one point per lane.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lattice_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "paths.h"
#include "scalar_loops.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

// One axis of every lane: its cells (wrapped to eight bits) and offsets on
// the i0 side (0) and the i1 side (1), and its fade weight.
struct Axis {
    VI cell[2];
    VF offset[2];
    VF fade;
};

struct PlainWrap {
    VI operator()(VI cell) const { return cell; }
};

// The remainder by the axis's period, truncated toward zero; a period
// below 1 wraps like the plain noise's 256 cells. Lane by lane: the periodic
// noises are not where the time goes.
struct PeriodicWrap {
    explicit PeriodicWrap(int p) : period(p >= 1 ? p : 256) {}
    VI operator()(VI cell) const {
        const DI di;
        HWY_ALIGN std::int32_t lanes[hn::MaxLanes(DI())];
        hn::Store(cell, di, lanes);
        for (std::size_t l = 0; l < hn::Lanes(di); ++l) lanes[l] %= period;
        return hn::Load(di, lanes);
    }
    int period;
};

template <class Wrap>
HWY_INLINE Axis MakeAxis(VF c, Wrap wrap) {
    const DI di;
    const Cells floor = LatticeCells(c);
    Axis a;
    a.offset[0] = floor.offset;
    a.offset[1] = hn::Sub(a.offset[0], hn::Set(DF(), 1.0f));
    a.cell[1] = Low8(wrap(hn::Add(floor.index, hn::Set(di, 1))));
    a.cell[0] = Low8(wrap(floor.index));
    a.fade = Fade(a.offset[0]);
    return a;
}

// One axis of the kGroup vectors of a group, and its cells in bytes.
struct AxisGroup {
    Axis lanes[kGroup];
    V8 cell[2];
};

template <class Wrap>
HWY_INLINE AxisGroup MakeAxisGroup(const float* c, Wrap wrap) {
    const DF df;
    AxisGroup g;
    VI cells[2][kGroup];
    for (int k = 0; k < kGroup; ++k) {
        g.lanes[k] = MakeAxis(hn::LoadU(df, c + k * hn::Lanes(df)), wrap);
        for (int s = 0; s < 2; ++s) cells[s][k] = g.lanes[k].cell[s];
    }
    for (int s = 0; s < 2; ++s) g.cell[s] = PackBytes(cells[s]);
    return g;
}

// perm[x cell + inner] for both x sides, unpacked: hash[a][k] for vector k.
HWY_INLINE void OuterHashes(const AxisGroup& x, V8 inner, VI (&hash)[2][kGroup]) {
    for (int a = 0; a < 2; ++a) UnpackBytes(PermBytes(hn::Add(x.cell[a], inner)), hash[a]);
}

// The blends along y, then x, of the four corners g[a][b] (a the x side, b
// the y side), scaled.
HWY_INLINE VF BlendXY(float scale, const Axis& x, const Axis& y, const VF (&g)[2][2]) {
    const VF along_y0 = Lerp(y.fade, g[0][0], g[0][1]);
    const VF along_y1 = Lerp(y.fade, g[1][0], g[1][1]);
    return hn::Mul(hn::Set(DF(), scale), Lerp(x.fade, along_y0, along_y1));
}

template <class Wrap>
HWY_INLINE VF Noise1Lanes(VF px, Wrap wx) {
    const Axis x = MakeAxis(px, wx);
    const VF g0 = Grad1(Perm(x.cell[0]), x.offset[0]);
    const VF g1 = Grad1(Perm(x.cell[1]), x.offset[1]);
    return hn::Mul(hn::Set(DF(), 0.188f), Lerp(x.fade, g0, g1));
}

// The noises of one group, from element i of the arrays. The hash of corner
// (a, b, ...) is perm[x cell a + perm[y cell b + ...]], the last axis
// innermost.
template <class Wrap>
HWY_INLINE void Noise2Group(const float* px, const float* py, float* out, Wrap wx, Wrap wy) {
    const AxisGroup x = MakeAxisGroup(px, wx), y = MakeAxisGroup(py, wy);
    VI hash[2][2][kGroup];  // [b][a][k]
    for (int b = 0; b < 2; ++b) OuterHashes(x, PermBytes(y.cell[b]), hash[b]);
    for (int k = 0; k < kGroup; ++k) {
        VF g[2][2];
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) g[a][b] = Grad2(hash[b][a][k], x.lanes[k].offset[a], y.lanes[k].offset[b]);
        }
        hn::StoreU(BlendXY(0.507f, x.lanes[k], y.lanes[k], g), DF(), out + k * hn::Lanes(DF()));
    }
}

template <class Wrap>
HWY_INLINE void Noise3Group(const float* px, const float* py, const float* pz, float* out, Wrap wx, Wrap wy,
                            Wrap wz) {
    const AxisGroup x = MakeAxisGroup(px, wx), y = MakeAxisGroup(py, wy), z = MakeAxisGroup(pz, wz);
    VI hash[2][2][2][kGroup];  // [c][b][a][k]
    for (int c = 0; c < 2; ++c) {
        const V8 inner = PermBytes(z.cell[c]);
        for (int b = 0; b < 2; ++b) OuterHashes(x, PermBytes(hn::Add(y.cell[b], inner)), hash[c][b]);
    }
    for (int k = 0; k < kGroup; ++k) {
        const Axis &ax = x.lanes[k], &ay = y.lanes[k], &az = z.lanes[k];
        VF g[2][2];
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                const VF near = Grad3(hash[0][b][a][k], ax.offset[a], ay.offset[b], az.offset[0]);
                const VF far = Grad3(hash[1][b][a][k], ax.offset[a], ay.offset[b], az.offset[1]);
                g[a][b] = Lerp(az.fade, near, far);
            }
        }
        hn::StoreU(BlendXY(0.936f, ax, ay, g), DF(), out + k * hn::Lanes(DF()));
    }
}

template <class Wrap>
HWY_INLINE void Noise4Group(const float* px, const float* py, const float* pz, const float* pw, float* out,
                            Wrap wx, Wrap wy, Wrap wz, Wrap ww) {
    const AxisGroup x = MakeAxisGroup(px, wx), y = MakeAxisGroup(py, wy), z = MakeAxisGroup(pz, wz),
                    w = MakeAxisGroup(pw, ww);
    VI hash[2][2][2][2][kGroup];  // [d][c][b][a][k]
    for (int d = 0; d < 2; ++d) {
        const V8 inner_w = PermBytes(w.cell[d]);
        for (int c = 0; c < 2; ++c) {
            const V8 inner_zw = PermBytes(hn::Add(z.cell[c], inner_w));
            for (int b = 0; b < 2; ++b) OuterHashes(x, PermBytes(hn::Add(y.cell[b], inner_zw)), hash[d][c][b]);
        }
    }
    for (int k = 0; k < kGroup; ++k) {
        const Axis &ax = x.lanes[k], &ay = y.lanes[k], &az = z.lanes[k], &aw = w.lanes[k];
        VF g[2][2];
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                VF along_w[2];
                for (int c = 0; c < 2; ++c) {
                    const VF near = Grad4(hash[0][c][b][a][k], ax.offset[a], ay.offset[b], az.offset[c], aw.offset[0]);
                    const VF far = Grad4(hash[1][c][b][a][k], ax.offset[a], ay.offset[b], az.offset[c], aw.offset[1]);
                    along_w[c] = Lerp(aw.fade, near, far);
                }
                g[a][b] = Lerp(az.fade, along_w[0], along_w[1]);
            }
        }
        hn::StoreU(BlendXY(0.87f, ax, ay, g), DF(), out + k * hn::Lanes(DF()));
    }
}

#endif  // SHADEOPS_VECTOR_KERNELS

void Noise1(const float* x, float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        hn::StoreU(Noise1Lanes(hn::LoadU(df, x + i), PlainWrap{}), df, out + i);
    });
    scalar_loops::noise1(x + done, out + done, n - done);
}

void Noise2(const float* x, const float* y, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        Noise2Group(x + i, y + i, out + i, PlainWrap{}, PlainWrap{});
    });
    scalar_loops::noise2(x + done, y + done, out + done, n - done);
}

void Noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        const PlainWrap p;
        Noise3Group(x + i, y + i, z + i, out + i, p, p, p);
    });
    scalar_loops::noise3(x + done, y + done, z + done, out + done, n - done);
}

void Noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        const PlainWrap p;
        Noise4Group(x + i, y + i, z + i, w + i, out + i, p, p, p, p);
    });
    scalar_loops::noise4(x + done, y + done, z + done, w + done, out + done, n - done);
}

void PNoise1(const float* x, int px, float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        hn::StoreU(Noise1Lanes(hn::LoadU(df, x + i), PeriodicWrap(px)), df, out + i);
    });
    scalar_loops::pnoise1(x + done, px, out + done, n - done);
}

void PNoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        Noise2Group(x + i, y + i, out + i, PeriodicWrap(px), PeriodicWrap(py));
    });
    scalar_loops::pnoise2(x + done, y + done, px, py, out + done, n - done);
}

void PNoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        Noise3Group(x + i, y + i, z + i, out + i, PeriodicWrap(px), PeriodicWrap(py), PeriodicWrap(pz));
    });
    scalar_loops::pnoise3(x + done, y + done, z + done, px, py, pz, out + done, n - done);
}

void PNoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        Noise4Group(x + i, y + i, z + i, w + i, out + i, PeriodicWrap(px), PeriodicWrap(py), PeriodicWrap(pz),
                    PeriodicWrap(pw));
    });
    scalar_loops::pnoise4(x + done, y + done, z + done, w + done, px, py, pz, pw, out + done, n - done);
}

}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace batch {

HWY_EXPORT(Noise1);
HWY_EXPORT(Noise2);
HWY_EXPORT(Noise3);
HWY_EXPORT(Noise4);
HWY_EXPORT(PNoise1);
HWY_EXPORT(PNoise2);
HWY_EXPORT(PNoise3);
HWY_EXPORT(PNoise4);

void noise1(const float* x, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::noise1(x, out, n);
    HWY_DYNAMIC_DISPATCH(Noise1)(x, out, n);
}
void noise2(const float* x, const float* y, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::noise2(x, y, out, n);
    HWY_DYNAMIC_DISPATCH(Noise2)(x, y, out, n);
}
void noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::noise3(x, y, z, out, n);
    HWY_DYNAMIC_DISPATCH(Noise3)(x, y, z, out, n);
}
void noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::noise4(x, y, z, w, out, n);
    HWY_DYNAMIC_DISPATCH(Noise4)(x, y, z, w, out, n);
}
void pnoise1(const float* x, int px, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::pnoise1(x, px, out, n);
    HWY_DYNAMIC_DISPATCH(PNoise1)(x, px, out, n);
}
void pnoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::pnoise2(x, y, px, py, out, n);
    HWY_DYNAMIC_DISPATCH(PNoise2)(x, y, px, py, out, n);
}
void pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::pnoise3(x, y, z, px, py, pz, out, n);
    HWY_DYNAMIC_DISPATCH(PNoise3)(x, y, z, px, py, pz, out, n);
}
void pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::pnoise4(x, y, z, w, px, py, pz, pw, out, n);
    HWY_DYNAMIC_DISPATCH(PNoise4)(x, y, z, w, px, py, pz, pw, out, n);
}

}  // namespace batch
#endif
