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
    const hn::RebindToSigned<DD> di;
    const auto shifted = hn::Add(hn::Mul(x, hn::Set(dd, sc::kStepsPerRadian)), hn::Set(dd, sc::kRoundingShift));
    const VD k = hn::Sub(shifted, hn::Set(dd, sc::kRoundingShift));
    const VD r1 = hn::Sub(x, hn::Mul(k, hn::Set(dd, sc::kStep1)));
    const VD r = hn::Sub(hn::Sub(r1, hn::Mul(k, hn::Set(dd, sc::kStep2))), hn::Mul(k, hn::Set(dd, sc::kStep3)));
    const VD u = hn::Mul(r, r);
    const VD ps = hn::Add(hn::Mul(hn::Set(dd, sc::kK[1][0]), u), hn::Set(dd, sc::kK[0][0]));
    const VD pc = hn::Add(hn::Mul(hn::Set(dd, sc::kK[1][1]), u), hn::Set(dd, sc::kK[0][1]));
    const VD s = hn::Add(r, hn::Mul(hn::Mul(r, u), ps));
    const VD c = hn::Add(hn::Set(dd, 1.0), hn::Mul(u, pc));  // 1 * u is u
    // The step's cosine and sine, from its row {C, C, S, -S} of the table.
    const auto row = hn::ShiftLeft<2>(hn::BitCast(di, hn::And(hn::BitCast(du, shifted), hn::Set(du, sc::kSteps - 1))));
    const double* turns = reinterpret_cast<const double*>(sc::kStepTurns.turn);  // vectors alias their lanes
    const VD step_cos = hn::GatherIndex(dd, turns, row);
    const VD step_sin = hn::GatherIndex(dd, turns, hn::Add(row, hn::Set(di, 2)));
    // sin r C + cos r S, and cos r C - sin r S, which is cos r C + sin r (-S).
    const VD sin_x = hn::Add(hn::Mul(s, step_cos), hn::Mul(c, step_sin));
    const VD cos_x = hn::Sub(hn::Mul(c, step_cos), hn::Mul(s, step_sin));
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
