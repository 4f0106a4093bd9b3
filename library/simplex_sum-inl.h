// The sum of the simplex noise over a vector of points, located and walked
// (simplex_cell-inl.h), for the batch and the grid kernels.
//
// Included once per target (the include guard toggles with the target).
#if defined(SHADEOPS_LIBRARY_SIMPLEX_SUM_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SHADEOPS_LIBRARY_SIMPLEX_SUM_INL_H_
#undef SHADEOPS_LIBRARY_SIMPLEX_SUM_INL_H_
#else
#define SHADEOPS_LIBRARY_SIMPLEX_SUM_INL_H_
#endif

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "simplex/simplex_corners.h"
#include "simplex_cell-inl.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

// The contributions of corners 0 to N added in order, times the output
// scale; a corner beyond the falloff radius adds +0.
template <int N>
HWY_INLINE VF SnoiseLanes(const SimplexLanes<N>& s, const Vectors<DI, N + 1>& hash) {
    VF total;
    for (int m = 0; m <= N; ++m) {
        Vectors<DF, N> offset;
        const VF falloff = CornerOf(s, m, offset);
        const VF f2 = hn::Mul(falloff, falloff);
        const VF f4 = hn::Mul(f2, f2);
        const VF g = Gradient(hash[m], offset);
        const VF contribution = hn::IfThenZeroElse(hn::Lt(falloff, hn::Zero(DF())), hn::Mul(g, f4));
        total = m == 0 ? contribution : hn::Add(total, contribution);
    }
    return hn::Mul(total, hn::Set(DF(), simplex::corners::kScale<N>));
}

// The noise of a located group's kGroup vectors, at out.
template <int N>
HWY_INLINE void SnoiseOfGroup(const SimplexGroup<N>& g, float* out) {
    for (int k = 0; k < kGroup; ++k) {
        Vectors<DI, N + 1> hash;
        const SimplexLanes<N> s = LanesOf<N, true>(g, k, hash);
        hn::StoreU(SnoiseLanes(s, hash), DF(), out + k * hn::Lanes(DF()));
    }
}

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
