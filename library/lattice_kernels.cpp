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

// perm[x cell + perm[y cell + inner]] for the x side a and the y side b.
HWY_INLINE VI Hash(const Axis& x, const Axis& y, int a, int b, VI inner) {
    return Perm(hn::Add(x.cell[a], Perm(hn::Add(y.cell[b], inner))));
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

template <class Wrap>
HWY_INLINE VF Noise2Lanes(VF px, VF py, Wrap wx, Wrap wy) {
    const Axis x = MakeAxis(px, wx), y = MakeAxis(py, wy);
    const VI none = hn::Zero(DI());
    VF g[2][2];
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) g[a][b] = Grad2(Hash(x, y, a, b, none), x.offset[a], y.offset[b]);
    }
    return BlendXY(0.507f, x, y, g);
}

template <class Wrap>
HWY_INLINE VF Noise3Lanes(VF px, VF py, VF pz, Wrap wx, Wrap wy, Wrap wz) {
    const Axis x = MakeAxis(px, wx), y = MakeAxis(py, wy), z = MakeAxis(pz, wz);
    const VI inner[2] = {Perm(z.cell[0]), Perm(z.cell[1])};
    VF g[2][2];
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            const VF near = Grad3(Hash(x, y, a, b, inner[0]), x.offset[a], y.offset[b], z.offset[0]);
            const VF far = Grad3(Hash(x, y, a, b, inner[1]), x.offset[a], y.offset[b], z.offset[1]);
            g[a][b] = Lerp(z.fade, near, far);
        }
    }
    return BlendXY(0.936f, x, y, g);
}

template <class Wrap>
HWY_INLINE VF Noise4Lanes(VF px, VF py, VF pz, VF pw, Wrap wx, Wrap wy, Wrap wz, Wrap ww) {
    const Axis x = MakeAxis(px, wx), y = MakeAxis(py, wy), z = MakeAxis(pz, wz), w = MakeAxis(pw, ww);
    VI inner[2][2];
    for (int c = 0; c < 2; ++c) {
        for (int d = 0; d < 2; ++d) inner[c][d] = Perm(hn::Add(z.cell[c], Perm(w.cell[d])));
    }
    VF g[2][2];
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            VF along_w[2];
            for (int c = 0; c < 2; ++c) {
                const VF near =
                    Grad4(Hash(x, y, a, b, inner[c][0]), x.offset[a], y.offset[b], z.offset[c], w.offset[0]);
                const VF far =
                    Grad4(Hash(x, y, a, b, inner[c][1]), x.offset[a], y.offset[b], z.offset[c], w.offset[1]);
                along_w[c] = Lerp(w.fade, near, far);
            }
            g[a][b] = Lerp(z.fade, along_w[0], along_w[1]);
        }
    }
    return BlendXY(0.87f, x, y, g);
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
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        const PlainWrap w;
        hn::StoreU(Noise2Lanes(hn::LoadU(df, x + i), hn::LoadU(df, y + i), w, w), df, out + i);
    });
    scalar_loops::noise2(x + done, y + done, out + done, n - done);
}

void Noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        const PlainWrap w;
        hn::StoreU(Noise3Lanes(hn::LoadU(df, x + i), hn::LoadU(df, y + i), hn::LoadU(df, z + i), w, w, w), df,
                   out + i);
    });
    scalar_loops::noise3(x + done, y + done, z + done, out + done, n - done);
}

void Noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        const PlainWrap p;
        hn::StoreU(Noise4Lanes(hn::LoadU(df, x + i), hn::LoadU(df, y + i), hn::LoadU(df, z + i),
                               hn::LoadU(df, w + i), p, p, p, p),
                   df, out + i);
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
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        const PeriodicWrap wx(px), wy(py);
        hn::StoreU(Noise2Lanes(hn::LoadU(df, x + i), hn::LoadU(df, y + i), wx, wy), df, out + i);
    });
    scalar_loops::pnoise2(x + done, y + done, px, py, out + done, n - done);
}

void PNoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        const PeriodicWrap wx(px), wy(py), wz(pz);
        hn::StoreU(Noise3Lanes(hn::LoadU(df, x + i), hn::LoadU(df, y + i), hn::LoadU(df, z + i), wx, wy, wz), df,
                   out + i);
    });
    scalar_loops::pnoise3(x + done, y + done, z + done, px, py, pz, out + done, n - done);
}

void PNoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) {
        const PeriodicWrap wx(px), wy(py), wz(pz), ww(pw);
        hn::StoreU(Noise4Lanes(hn::LoadU(df, x + i), hn::LoadU(df, y + i), hn::LoadU(df, z + i),
                               hn::LoadU(df, w + i), wx, wy, wz, ww),
                   df, out + i);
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
