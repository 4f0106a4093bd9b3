// Vector kernels of the classic gradient noise and its periodic variants
// (lattice/gradient_noise.h), one point per lane.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lattice_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <type_traits>

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "lattice/gradient_noise.h"
#include "paths.h"
#include "scalar_loops.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

template <class Wrap>
HWY_INLINE VF Noise1Lanes(VF px, Wrap wx) {
    VI cell0, cell1;
    VF offset, fade;
    MakeAxis(px, wx, cell0, cell1, offset, fade);
    const VF g0 = Grad1(Perm(cell0), offset);
    const VF g1 = Grad1(Perm(cell1), hn::Sub(offset, hn::Set(DF(), 1.0f)));
    return hn::Mul(hn::Set(DF(), lattice::gradient_noise::kScale<1>), Lerp(fade, g0, g1));
}

// A group's offsets, fade weights and corner hashes are held in memory
// between the byte lookups and the blends: as vectors they would not fit in
// registers. The cells stay in registers where vectors have a size: bytes
// stored in pieces and loaded whole would wait for the stores to complete.
// One axis of a group: the i0-side offsets and the fade weights.
struct AxisGroup {
    HWY_ALIGN float offset[kGroupLanes];
    HWY_ALIGN float fade[kGroupLanes];
};

template <class Wrap>
HWY_INLINE void MakeAxisGroup(const float* c, Wrap wrap, AxisGroup& g, Vectors<D8, 2>& cell) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    Vectors<DI, kGroup> cells[2];
    for (int k = 0; k < kGroup; ++k) {
        VI cell0, cell1;
        VF offset, fade;
        MakeAxis(hn::LoadU(df, c + k * lanes), wrap, cell0, cell1, offset, fade);
        hn::Store(offset, df, g.offset + k * lanes);
        hn::Store(fade, df, g.fade + k * lanes);
        cells[0].Set(k, cell0);
        cells[1].Set(k, cell1);
    }
    const V8 cell0 = PackBytes(cells[0]);
    cell.Set(0, cell0);
    // Unwrapped, the i1 cell is the i0 cell plus one, wrapped in its byte.
    if constexpr (std::is_same_v<Wrap, PlainWrap>) {
        cell.Set(1, hn::Add(cell0, hn::Set(D8(), 1)));
    } else {
        cell.Set(1, PackBytes(cells[1]));
    }
}

// The hashes of the 2^N corners of a group in bytes, corner sum over a of
// side(a) << (N - 1 - a): perm[x cell + perm[y cell + ...]], the last axis
// innermost, the x lookup giving the gradient's code. Axis A takes both
// sides of the hash inner of the axes after it.
template <int N, int A>
HWY_INLINE void CornerHashes(const Vectors<D8, 2> (&cell)[N], V8 inner, int corner,
                             std::uint8_t (&hash)[1 << N][kGroupLanes]) {
    for (int s = 0; s < 2; ++s) {
        V8 index = cell[A][s];
        if constexpr (A < N - 1) index = hn::Add(index, inner);
        const int next = corner | (s << (N - 1 - A));
        if constexpr (A == 0) {
            hn::Store(GradientCodeBytes<N>(index), D8(), hash[next]);
        } else {
            CornerHashes<N, A - 1>(cell, PermBytes(index), next, hash);
        }
    }
}

// The noises of one group, from element i of the arrays.
template <int N, class Wrap>
HWY_INLINE void NoiseGroup(const float* const (&p)[N], std::size_t i, float* out, const Wrap (&wrap)[N]) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    AxisGroup axes[N];
    Vectors<D8, 2> cell[N];
    for (int a = 0; a < N; ++a) MakeAxisGroup(p[a] + i, wrap[a], axes[a], cell[a]);
    HWY_ALIGN std::uint8_t hash[1 << N][kGroupLanes];
    CornerHashes<N, N - 1>(cell, hn::Zero(D8()), 0, hash);
    for (int k = 0; k < kGroup; ++k) {
        const std::size_t at = k * lanes;
        Vectors<DF, 2> offset[N];
        Vectors<DF, N> fade;
        for (int a = 0; a < N; ++a) {
            const VF offset0 = hn::Load(df, axes[a].offset + at);
            offset[a].Set(0, offset0);
            offset[a].Set(1, hn::Sub(offset0, hn::Set(df, 1.0f)));
            fade.Set(a, hn::Load(df, axes[a].fade + at));
        }
        const VF blend = BlendCorners<N, 0>(offset, fade, hash, at, 0);
        hn::StoreU(hn::Mul(hn::Set(df, lattice::gradient_noise::kScale<N>), blend), df, out + i + at);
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
        NoiseGroup<2>({x, y}, i, out, {PlainWrap{}, PlainWrap{}});
    });
    scalar_loops::noise2(x + done, y + done, out + done, n - done);
}

void Noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        NoiseGroup<3>({x, y, z}, i, out, {PlainWrap{}, PlainWrap{}, PlainWrap{}});
    });
    scalar_loops::noise3(x + done, y + done, z + done, out + done, n - done);
}

void Noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        NoiseGroup<4>({x, y, z, w}, i, out, {PlainWrap{}, PlainWrap{}, PlainWrap{}, PlainWrap{}});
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
        NoiseGroup<2>({x, y}, i, out, {PeriodicWrap(px), PeriodicWrap(py)});
    });
    scalar_loops::pnoise2(x + done, y + done, px, py, out + done, n - done);
}

void PNoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        NoiseGroup<3>({x, y, z}, i, out, {PeriodicWrap(px), PeriodicWrap(py), PeriodicWrap(pz)});
    });
    scalar_loops::pnoise3(x + done, y + done, z + done, px, py, pz, out + done, n - done);
}

void PNoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) {
        NoiseGroup<4>({x, y, z, w}, i, out, {PeriodicWrap(px), PeriodicWrap(py), PeriodicWrap(pz), PeriodicWrap(pw)});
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
