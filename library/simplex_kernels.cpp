// Vector kernels of the simplex noise (simplex/simplex_noise.h), one point
// per lane.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further target, so the code up to
// HWY_AFTER_NAMESPACE is compiled once per target, while the HWY_ONCE part at the end is compiled
// a single time.
#define HWY_TARGET_INCLUDE "simplex_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "paths.h"
#include "scalar_loops.h"
#include "simplex_cell-inl.h"
#include "simplex_sum-inl.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

// (1 - d^2)^4, squared twice, times the gradient; no falloff test, since
// both offsets lie in [0, 1].
HWY_INLINE VF Corner1(VI hash, VF d) {
    const VF one = hn::Set(DF(), 1.0f);
    VF f = hn::Sub(one, hn::Mul(d, d));
    f = hn::Mul(f, f);
    f = hn::Mul(f, f);
    return hn::Mul(Grad1(hash, d), f);
}

// Sums the two lattice points around x, with x1 = x0 - 1 as the offset from the right one. At x0 =
// 0.5 the offsets are 0.5 and -0.5 and both weights are (1 - 0.25)^4, about 0.316; at x0 = 0 the
// right corner's weight is 0.
HWY_INLINE VF Snoise1Lanes(VF x) {
    VI i0;
    const VF x0 = LatticeCells(x, i0);
    const VI i1 = hn::Add(i0, hn::Set(DI(), 1));
    const VF x1 = hn::Sub(x0, hn::Set(DF(), 1.0f));
    const VF sum = hn::Add(Corner1(Perm(Low8(i0)), x0), Corner1(Perm(Low8(i1)), x1));
    return hn::Mul(sum, hn::Set(DF(), 0.25f));
}

// Locates the whole group first, then evaluates it. It writes kGroup full vectors from out + i, so
// i must leave that many elements in the arrays.
template <int N>
HWY_INLINE void SnoiseGroup(const float* const (&p)[N], std::size_t i, float* out) {
    SimplexGroup<N> g;
    LocateGroup<N, true>(p, i, g);
    SnoiseOfGroup<N>(g, out + i);
}

#endif  // SHADEOPS_VECTOR_KERNELS

void Snoise1(const float* x, float* out, std::size_t n) {
    [[maybe_unused]] const DF df;
    const std::size_t done =
        SHADEOPS_WHOLE_VECTORS(df, n, [&](std::size_t i) { hn::StoreU(Snoise1Lanes(hn::LoadU(df, x + i)), df, out + i); });
    // Finishes the elements that fill no whole vector: with 8 lanes and n = 19, done is 16 and 3
    // remain.
    scalar_loops::snoise1(x + done, out + done, n - done);
}

// Advances by groups of kGroup vectors, so the scalar tail can hold up to one group less one
// point.
void Snoise2(const float* x, const float* y, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) { SnoiseGroup<2>({x, y}, i, out); });
    scalar_loops::snoise2(x + done, y + done, out + done, n - done);
}

void Snoise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    const std::size_t done = SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) { SnoiseGroup<3>({x, y, z}, i, out); });
    scalar_loops::snoise3(x + done, y + done, z + done, out + done, n - done);
}

void Snoise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    const std::size_t done =
        SHADEOPS_WHOLE_GROUPS(n, [&](std::size_t i) { SnoiseGroup<4>({x, y, z, w}, i, out); });
    scalar_loops::snoise4(x + done, y + done, z + done, w + done, out + done, n - done);
}

}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace batch {

// HWY_EXPORT builds the table of per-target versions that HWY_DYNAMIC_DISPATCH picks from, so it
// must stand before the dispatch, in the namespace enclosing HWY_NAMESPACE.
HWY_EXPORT(Snoise1);
HWY_EXPORT(Snoise2);
HWY_EXPORT(Snoise3);
HWY_EXPORT(Snoise4);

void snoise1(const float* x, float* out, std::size_t n) {
    // The same scalar loops also finish the vector tails, so they must agree with the kernels or
    // an element's value would depend on its position.
    if (scalar_taken()) return scalar_loops::snoise1(x, out, n);
    HWY_DYNAMIC_DISPATCH(Snoise1)(x, out, n);
}
void snoise2(const float* x, const float* y, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::snoise2(x, y, out, n);
    HWY_DYNAMIC_DISPATCH(Snoise2)(x, y, out, n);
}
void snoise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::snoise3(x, y, z, out, n);
    HWY_DYNAMIC_DISPATCH(Snoise3)(x, y, z, out, n);
}
void snoise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    if (scalar_taken()) return scalar_loops::snoise4(x, y, z, w, out, n);
    HWY_DYNAMIC_DISPATCH(Snoise4)(x, y, z, w, out, n);
}

}  // namespace batch
#endif
