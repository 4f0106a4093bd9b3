// The sine and cosine of a single, each exactly the single that rounding a
// correctly rounded double sine or cosine of the widened angle gives (the
// bits of (float)sin((double)a) and (float)cos((double)a) with glibc), in
// plain arithmetic: no C library call, so the bits do not depend on the
// machine's libm. Visible inside a plug-in, never exported.
//
// A quick double evaluation settles almost every angle; where it lies too
// close to the point halfway between two singles to tell which way the
// rounding goes, or where the angle is zero, huge or not finite, a precise
// path decides. tools/sincos_exhaustive checks every one of the 2^32 singles.
#pragma once

#include <cstdint>
#include <cstring>

#include "lattice/lanes.h"

namespace rotating {

struct SineCosine {
    float sin;
    float cos;
};

// The quick evaluation, when it settles both results.
inline bool quick_sine_cosine(float angle, SineCosine& out);

// Every angle by the precise path, whatever the quick one would say.
SineCosine precise_sine_cosine(float angle);

inline SineCosine sine_cosine(float angle) {
    SineCosine sc;
    if (quick_sine_cosine(angle, sc)) return sc;
    return precise_sine_cosine(angle);
}

namespace sine_cosine_detail {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the rounding test reads the low half of each double lane");

// The sine and the cosine side by side, worked on lane by lane.
using lattice::Bits4;
using lattice::Doubles2;
using lattice::Floats2;
using lattice::Floats4;
using lattice::Ints4;

inline std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Angles below 2^20 in magnitude are reduced quickly.
constexpr std::uint32_t kQuickLimitBits = 0x49800000u;  // 2^20 as a single

// The angle is reduced by steps of pi/64 (kSteps to the turn), so that the
// remainder is small enough for two-term polynomials; the step's sine and
// cosine come from a table, which also takes the place of a quadrant's swap
// and change of sign.
constexpr unsigned kSteps = 128;

// 64/pi, and pi/64 in three parts: the first two of 28 bits each, so that
// their products with a step count k below 2^25 (an angle below 2^20) are
// exact, the third the rest rounded to double.
constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+4;
constexpr double kStep1 = 0x1.921fb54p-5;
constexpr double kStep2 = 0x1.10b4612p-35;
constexpr double kStep3 = -0x1.676733ae8fe48p-65;

// Adding and then subtracting 1.5 * 2^52 rounds a double below 2^51 in
// magnitude to the nearest integer, which the low bits of the sum then hold.
constexpr double kRoundingShift = 0x1.8p52;

// Near-minimax polynomials on |r| <= pi/128 + 2^-32, which covers the rounding
// of k (fitted by Remez exchange on the relative error, the coefficients then
// rounded to double), u = r^2, lane 0
// for the sine and lane 1 for the cosine: sin r = r + r u (K0 + K1 u) to a
// relative 2^-48.7, cos r = 1 + u (K0 + K1 u) to 2^-45.9.
constexpr Doubles2 kK[2] = {{-0x1.5555555418ae8p-3, -0x1.fffffffbabb93p-2}, {0x1.110f900fff6b8p-7, 0x1.5552b393f1951p-5}};

// sin(j pi/64) for j from 0 to 32, rounded to double.
constexpr double kStepSines[33] = {
    0.0, 0x1.91f65f10dd814p-5, 0x1.917a6bc29b42cp-4, 0x1.2c8106e8e613ap-3, 0x1.8f8b83c69a60bp-3,
    0x1.f19f97b215f1bp-3, 0x1.294062ed59f06p-2, 0x1.58f9a75ab1fddp-2, 0x1.87de2a6aea963p-2, 0x1.b5d1009e15cc0p-2,
    0x1.e2b5d3806f63bp-2, 0x1.073879922ffeep-1, 0x1.1c73b39ae68c8p-1, 0x1.30ff7fce17035p-1, 0x1.44cf325091dd6p-1,
    0x1.57d69348ceca0p-1, 0x1.6a09e667f3bcdp-1, 0x1.7b5df226aafafp-1, 0x1.8bc806b151741p-1, 0x1.9b3e047f38741p-1,
    0x1.a9b66290ea1a3p-1, 0x1.b728345196e3ep-1, 0x1.c38b2f180bdb1p-1, 0x1.ced7af43cc773p-1, 0x1.d906bcf328d46p-1,
    0x1.e212104f686e5p-1, 0x1.e9f4156c62ddap-1, 0x1.f0a7efb9230d7p-1, 0x1.f6297cff75cb0p-1, 0x1.fa7557f08a517p-1,
    0x1.fd88da3d12526p-1, 0x1.ff621e3796d7ep-1, 1.0,
};

// sin and cos of j pi/64 for every step j of the turn: exactly 0 and +-1 at
// the quarter turns, so that there the results are the remainder's own.
constexpr double step_sine(unsigned j) {
    const unsigned quadrant = j / 32 % 4, within = j % 32;
    const double rising = kStepSines[within], falling = kStepSines[32 - within];
    const double by_quadrant[4] = {rising, falling, -rising, -falling};
    return by_quadrant[quadrant];
}
constexpr double step_cosine(unsigned j) { return step_sine(j + 32); }

// For step j, with S and C its sine and cosine, the factors of {sin r, cos r}
// (Turn[0]) and of {cos r, sin r} (Turn[1]) in
// {sin x, cos x} = {sin r C + cos r S, cos r C - sin r S}: Turn[0] = {C, C},
// Turn[1] = {S, -S}.
struct StepTurns {
    Doubles2 turn[kSteps][2];
};
constexpr StepTurns make_step_turns() {
    StepTurns t{};
    for (unsigned j = 0; j < kSteps; ++j) {
        t.turn[j][0] = Doubles2{step_cosine(j), step_cosine(j)};
        t.turn[j][1] = Doubles2{step_sine(j), -step_sine(j)};
    }
    return t;
}
inline constexpr StepTurns kStepTurns = make_step_turns();

// A single's rounding of a double y is decided by the 29 bits of y below the
// single's last place: it is in doubt when they lie within 2^kMarginBits
// units of y's last place of the halfway point 2^28, from 2^28 - 2^12 up to
// 2^28 + 2^12 - 1. Over all singles the quick results lie within 197 units
// of the precise ones (tools/sincos_exhaustive --precise measures it), glibc's
// within one unit of the true values; the margin is twenty times that, and
// leaves about one angle in 2^17 to the precise path. (A result
// whose single would be subnormal is the sine of a tiny angle, which is the
// angle itself, a single already, with those bits all zero.)
constexpr int kMarginBits = 12;
constexpr std::uint32_t kMarginStart = (std::uint32_t{1} << 28) - (std::uint32_t{1} << kMarginBits);

// Whether either lane's rounding to single is in doubt. The 29 bits lie in
// the low half of each lane: shifted to the top of that half, less the
// margin's start there, a lane in doubt is below 2^(kMarginBits + 4); offset
// by 2^31 as well, one signed comparison tells.
inline bool rounding_in_doubt(Doubles2 y) {
    constexpr std::uint32_t kOffset = (std::uint32_t{1} << 31) - (kMarginStart << 3);
    constexpr std::int32_t kLimit = std::int32_t{-0x7fffffff - 1} + (std::int32_t{1} << (kMarginBits + 4));
    const Ints4 top = __builtin_bit_cast(Ints4, (__builtin_bit_cast(Bits4, y) << 3) + kOffset);
    const Ints4 in_doubt = top < kLimit;
#ifdef __SSE2__
    return __builtin_ia32_movmskps(__builtin_bit_cast(Floats4, in_doubt)) & 5;  // the signs of lanes 0 and 2
#else
    return (in_doubt[0] | in_doubt[2]) != 0;
#endif
}

// The quick sine (lane 0) and cosine (lane 1) in double, before their
// rounding to single; false for angles the quick reduction does not take.
inline bool quick_doubles(float angle, Doubles2& y) {
    std::uint32_t angle_bits;
    std::memcpy(&angle_bits, &angle, sizeof angle_bits);
    // Zeros are left to the precise path too: their sine keeps the sign.
    if ((angle_bits << 1) - 2 >= (kQuickLimitBits << 1) - 2) return false;  // zero, huge, infinite or NaN

    // k = nearest integer to x / (pi/64); r = x - k pi/64 in [-pi/128, pi/128].
    // x - k * kStep1 is exact: for k != 0 both are multiples of 2^-32 and
    // their difference is below 2^-4.
    const double x = angle;
    const double shifted = x * kStepsPerRadian + kRoundingShift;
    const double k = shifted - kRoundingShift;
    const unsigned step = static_cast<unsigned>(bits(shifted)) & (kSteps - 1);
    const double r = ((x - k * kStep1) - k * kStep2) - k * kStep3;

    // {sin r, cos r} = lead + (lead u) P(u), lead = {r, 1}; then the step's
    // turn.
    const double u = r * r;
    const Doubles2 uu = {u, u};
    const Doubles2 lead = {r, 1.0};
    const Doubles2 v = lead + (lead * uu) * (kK[1] * uu + kK[0]);
    y = v * kStepTurns.turn[step][0] + __builtin_shufflevector(v, v, 1, 0) * kStepTurns.turn[step][1];
    return true;
}

// The precise sine and cosine in double, each rounded from about 100 correct
// bits.
void precise_doubles(float angle, double& sin_x, double& cos_x);

}  // namespace sine_cosine_detail

inline bool quick_sine_cosine(float angle, SineCosine& out) {
    using namespace sine_cosine_detail;
    Doubles2 y;
    if (!quick_doubles(angle, y) || rounding_in_doubt(y)) return false;
    const Floats2 f = __builtin_convertvector(y, Floats2);
    out = {f[0], f[1]};
    return true;
}

}  // namespace rotating
