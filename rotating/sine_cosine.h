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
typedef double Doubles2 __attribute__((vector_size(16)));
typedef std::uint64_t Bits2 __attribute__((vector_size(16)));
typedef std::uint32_t Bits4 __attribute__((vector_size(16)));
typedef float Floats2 __attribute__((vector_size(8)));

inline std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Angles below 2^20 in magnitude are reduced quickly: the quadrant count k
// then has at most 20 bits.
constexpr std::uint32_t kQuickLimitBits = 0x49800000u;  // 2^20 as a single

// 2/pi, and pi/2 in three parts: the first two of 33 bits each, so that their
// products with k are exact, the third the rest rounded to double.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;

// Adding and then subtracting 1.5 * 2^52 rounds a double below 2^51 in
// magnitude to the nearest integer, which the low bits of the sum then hold.
constexpr double kRoundingShift = 0x1.8p52;

// Near-minimax polynomials on |r| <= pi/4 (fitted by Remez exchange on the
// relative error, the coefficients then rounded to double), u = r^2, lane 0
// for the sine and lane 1 for the cosine: sin r = r + r u S(u) to a relative 2^-47.5,
// cos r = 1 - u/2 + u^2 C(u) to 2^-53.3; K[i] holds the coefficients of u^i.
constexpr Doubles2 kK[5] = {
    {-0x1.5555555552239p-3, 0x1.5555555552ddbp-5},  {0x1.1111110c87330p-7, -0x1.6c16c16721121p-10},
    {-0x1.a019f93968875p-13, 0x1.a019fa5ffc002p-16}, {0x1.71d76d165b8f6p-19, -0x1.27e00b90e0550p-22},
    {-0x1.a961a17695337p-26, 0x1.1bbe8e1a940efp-29},
};

// By quadrant q of the angle: sin x = sin r, cos r, -sin r, -cos r and
// cos x = cos r, -sin r, -cos r, sin r. kSwap[q] takes the lanes crossed,
// kFlip[q] then flips their signs.
constexpr std::uint64_t kAll = ~std::uint64_t{0};
constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
constexpr Bits2 kSwap[4] = {{0, 0}, {kAll, kAll}, {0, 0}, {kAll, kAll}};
constexpr Bits2 kFlip[4] = {{0, 0}, {0, kSign}, {kSign, kSign}, {kSign, 0}};

// A single's rounding of a double y is decided by the 29 bits of y below the
// single's last place: it is in doubt when they lie within 2^kMarginBits
// units of y's last place of the halfway point 2^28, from 2^28 - 2^8 up to
// 2^28 + 2^8 - 1. Over all singles the quick results lie within 39 units of
// the precise ones (tools/sincos_exhaustive --precise measures it), glibc's
// within one unit of the true values; the margin is six times that. (A result
// whose single would be subnormal is the sine of a tiny angle, which is the
// angle itself, a single already, with those bits all zero.)
constexpr int kMarginBits = 8;
constexpr std::uint32_t kMarginStart = (std::uint32_t{1} << 28) - (std::uint32_t{1} << kMarginBits);

// Whether either lane's rounding to single is in doubt. The 29 bits lie in
// the low half of each lane; a lane in doubt has (bits - kMarginStart) below
// 2^(kMarginBits + 1), which the high halves, taken as 0, never have.
inline bool rounding_in_doubt(Doubles2 y) {
    constexpr std::uint32_t kBelow = (std::uint32_t{1} << 29) - 1;
    const Bits4 below_single = __builtin_bit_cast(Bits4, y) & Bits4{kBelow, 0, kBelow, 0};
    const Bits4 in_doubt = ((below_single - kMarginStart) >> (kMarginBits + 1)) == 0;
    const Bits2 either = __builtin_bit_cast(Bits2, in_doubt | __builtin_shufflevector(in_doubt, in_doubt, 2, 3, 0, 1));
    return either[0] != 0;
}

// The quick sine (lane 0) and cosine (lane 1) in double, before their
// rounding to single; false for angles the quick reduction does not take.
inline bool quick_doubles(float angle, Doubles2& y) {
    std::uint32_t angle_bits;
    std::memcpy(&angle_bits, &angle, sizeof angle_bits);
    // Zeros are left to the precise path too: their sine keeps the sign.
    if ((angle_bits & 0x7fffffffu) - 1 >= kQuickLimitBits - 1) return false;  // zero, huge, infinite or NaN

    // k = nearest integer to x / (pi/2); r = x - k pi/2 in [-pi/4, pi/4].
    // x - k * kHalfPi1 is exact: both are multiples of 2^-32 and their
    // difference is below 1.
    const double x = angle;
    const double shifted = x * kTwoOverPi + kRoundingShift;
    const double k = shifted - kRoundingShift;
    const unsigned quadrant = bits(shifted) & 3;
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;

    // Lane 0: r + (r u) S(u); lane 1: 1 + ((u u) C(u) - u/2).
    const double u = r * r;
    const Doubles2 uu = {u, u};
    Doubles2 p = kK[4];
    for (int i = 3; i >= 0; --i) p = p * uu + kK[i];
    const Doubles2 lead = {r, 1.0};
    const Bits2 sc_bits = __builtin_bit_cast(Bits2, lead + ((uu * Doubles2{r, u}) * p + uu * Doubles2{0.0, -0.5}));
    const Bits2 crossed = __builtin_shufflevector(sc_bits, sc_bits, 1, 0);
    const Bits2 swap = kSwap[quadrant];
    y = __builtin_bit_cast(Doubles2, ((sc_bits & ~swap) | (crossed & swap)) ^ kFlip[quadrant]);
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
