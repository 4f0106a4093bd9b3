// The core's sine and cosine (rotating/sine_cosine.h) in lanes: its quick
// evaluation, the same operations in the same order on each lane widened to
// double, and its test of the rounding to single. A vector with any lane
// the quick evaluation does not settle (zero, huge, infinite or NaN angles,
// or a rounding in doubt) takes the core's function lane by lane instead, so
// every lane has the core's bits.
//
// Included once per target (the include guard toggles with the target).
#if defined(SHADEOPS_LIBRARY_SINE_COSINE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SHADEOPS_LIBRARY_SINE_COSINE_INL_H_
#undef SHADEOPS_LIBRARY_SINE_COSINE_INL_H_
#else
#define SHADEOPS_LIBRARY_SINE_COSINE_INL_H_
#endif

#include <cstdint>

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "rotating/sine_cosine.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

// The quick sine and cosine of half a vector of angles, in double; returns
// whether a lane is left unsettled.
template <class DD>
HWY_INLINE hn::Mask<hn::RebindToUnsigned<DD>> QuickDoubles(DD dd, hn::Vec<DD> x, hn::Vec<DD>& sine,
                                                           hn::Vec<DD>& cosine) {
    namespace sc = rotating::sine_cosine_detail;
    using VD = hn::Vec<DD>;
    const hn::RebindToUnsigned<DD> du;
    const auto shifted = hn::Add(hn::Mul(x, hn::Set(dd, sc::kTwoOverPi)), hn::Set(dd, sc::kRoundingShift));
    const VD k = hn::Sub(shifted, hn::Set(dd, sc::kRoundingShift));
    const auto quadrant = hn::BitCast(du, shifted);
    const VD r1 = hn::Sub(x, hn::Mul(k, hn::Set(dd, sc::kHalfPi1)));
    const VD r = hn::Sub(hn::Sub(r1, hn::Mul(k, hn::Set(dd, sc::kHalfPi2))), hn::Mul(k, hn::Set(dd, sc::kHalfPi3)));
    const VD u = hn::Mul(r, r);
    VD ps = hn::Set(dd, sc::kK[4][0]), pc = hn::Set(dd, sc::kK[4][1]);
    for (int i = 3; i >= 0; --i) {
        ps = hn::Add(hn::Mul(ps, u), hn::Set(dd, sc::kK[i][0]));
        pc = hn::Add(hn::Mul(pc, u), hn::Set(dd, sc::kK[i][1]));
    }
    const VD s = hn::Add(r, hn::Add(hn::Mul(hn::Mul(u, r), ps), hn::Mul(u, hn::Zero(dd))));
    const VD c = hn::Add(hn::Set(dd, 1.0), hn::Add(hn::Mul(hn::Mul(u, u), pc), hn::Mul(u, hn::Set(dd, -0.5))));
    // Quadrant q: sin x = s, c, -s, -c and cos x = c, -s, -c, s.
    const auto odd = hn::RebindMask(dd, hn::TestBit(quadrant, hn::Set(du, 1)));
    const auto sin_flip = hn::ShiftLeft<62>(hn::And(quadrant, hn::Set(du, 2)));
    const auto cos_flip = hn::ShiftLeft<63>(hn::Xor(quadrant, hn::ShiftRight<1>(quadrant)));
    const VD sin_x = hn::Xor(hn::IfThenElse(odd, c, s), hn::BitCast(dd, sin_flip));
    const VD cos_x = hn::Xor(hn::IfThenElse(odd, s, c), hn::BitCast(dd, cos_flip));
    // In doubt: the 29 bits below a single's last place within the margin
    // of halfway.
    const auto in_doubt = [&](VD y) {
        const auto below = hn::And(hn::BitCast(du, y), hn::Set(du, (std::uint64_t{1} << 29) - 1));
        const auto from_start = hn::Sub(below, hn::Set(du, std::uint64_t{sc::kMarginStart}));
        return hn::Eq(hn::ShiftRight<sc::kMarginBits + 1>(from_start), hn::Zero(du));
    };
    sine = sin_x;
    cosine = cos_x;
    return hn::Or(in_doubt(sin_x), in_doubt(cos_x));
}

// The sine and cosine of each lane.
HWY_INLINE void RotationOf(VF angle, VF& sine, VF& cosine) {
    namespace sc = rotating::sine_cosine_detail;
    const DF df;
    const DI di;
    const hn::Half<DF> dh;
    const hn::Repartition<double, DF> dd;
    VF64 sin_low, cos_low, sin_high, cos_high;
    const auto low = QuickDoubles(dd, hn::PromoteTo(dd, hn::LowerHalf(dh, angle)), sin_low, cos_low);
    const auto high = QuickDoubles(dd, hn::PromoteTo(dd, hn::UpperHalf(dh, angle)), sin_high, cos_high);
    const VI magnitude = hn::And(hn::BitCast(di, angle), hn::Set(di, 0x7fffffff));
    const VI limit = hn::Set(di, static_cast<std::int32_t>(sc::kQuickLimitBits));
    const auto out_of_range = hn::Or(hn::Eq(magnitude, hn::Zero(di)), hn::Not(hn::Lt(magnitude, limit)));
    const hn::RebindToUnsigned<decltype(dd)> du;
    if (HWY_LIKELY(hn::AllFalse(di, out_of_range) && hn::AllFalse(du, hn::Or(low, high)))) {
        sine = hn::Combine(df, hn::DemoteTo(dh, sin_high), hn::DemoteTo(dh, sin_low));
        cosine = hn::Combine(df, hn::DemoteTo(dh, cos_high), hn::DemoteTo(dh, cos_low));
        return;
    }
    HWY_ALIGN float a[hn::MaxLanes(DF())], s[hn::MaxLanes(DF())], c[hn::MaxLanes(DF())];
    hn::Store(angle, df, a);
    for (std::size_t l = 0; l < hn::Lanes(df); ++l) {
        const rotating::SineCosine r = rotating::sine_cosine(a[l]);
        s[l] = r.sin;
        c[l] = r.cos;
    }
    sine = hn::Load(df, s);
    cosine = hn::Load(df, c);
}

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
