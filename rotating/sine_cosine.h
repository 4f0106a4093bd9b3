// The sine and cosine of a single, each exactly the single that rounding a
// correctly rounded double sine or cosine of the widened angle gives (the
// bits of (float)sin((double)a) and (float)cos((double)a) with glibc), in
// plain arithmetic: no C library call, so the bits do not depend on the
// machine's libm. Visible inside a plug-in, never exported.
//
// A quick double evaluation settles almost every angle; where it lies too
// close to the point halfway between two singles to tell which way the
// rounding goes, or where the angle is huge or not finite, a precise path
// decides. tools/sincos_exhaustive checks every one of the 2^32 singles.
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

inline std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline double from_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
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

// Near-minimax polynomials on |r| <= pi/4, u = r^2:
// sin r = r + r u S(u) to a relative 2^-47.5, cos r = 1 - u/2 + u^2 C(u) to
// 2^-53.3.
constexpr double kS[5] = {-0x1.5555555552239p-3, 0x1.1111110c87330p-7, -0x1.a019f93968875p-13,
                          0x1.71d76d165b8f6p-19, -0x1.a961a17695337p-26};
constexpr double kC[5] = {0x1.5555555552ddbp-5, -0x1.6c16c16721121p-10, 0x1.a019fa5ffc002p-16,
                          -0x1.27e00b90e0550p-22, 0x1.1bbe8e1a940efp-29};

// A single's rounding of a double y is decided by the 29 bits of y below the
// single's last place: it is in doubt when they lie within this many units of
// y's last place of the halfway point 2^28. The quick results are within
// 2^-46 of the true values relative to them (2^7 units), glibc's within one
// unit; the margin doubles that.
constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
constexpr std::uint64_t kMargin = 256;

inline bool rounding_in_doubt(double y) {
    const std::uint64_t below_single = bits(y) & ((std::uint64_t{1} << 29) - 1);
    return below_single - (kHalfway - kMargin) <= 2 * kMargin;
}

}  // namespace sine_cosine_detail

namespace sine_cosine_detail {

// The quick sine and cosine in double, before their rounding to single; false
// for angles the quick reduction does not take.
inline bool quick_doubles(float angle, double& sin_x, double& cos_x) {
    std::uint32_t angle_bits;
    std::memcpy(&angle_bits, &angle, sizeof angle_bits);
    if ((angle_bits & 0x7fffffffu) >= kQuickLimitBits) return false;  // huge, infinite or NaN

    // k = nearest integer to x / (pi/2); r = x - k pi/2 in [-pi/4, pi/4].
    // x - k * kHalfPi1 is exact: both are multiples of 2^-32 and their
    // difference is below 1.
    const double x = angle;
    const double shifted = x * kTwoOverPi + kRoundingShift;
    const double k = shifted - kRoundingShift;
    const std::uint64_t quadrant = bits(shifted) & 3;
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;

    const double u = r * r;
    const double s_poly = kS[0] + u * (kS[1] + u * (kS[2] + u * (kS[3] + u * kS[4])));
    const double c_poly = kC[0] + u * (kC[1] + u * (kC[2] + u * (kC[3] + u * kC[4])));
    // The sine takes the sign of r, which only matters for r = -0, where the
    // sum would give +0.
    const std::uint64_t sign = std::uint64_t{1} << 63;
    const double sin_r = from_bits((bits(r + (r * u) * s_poly) & ~sign) | (bits(r) & sign));
    const double cos_r = 1.0 + (u * -0.5 + (u * u) * c_poly);

    // Quadrant q: sin x = sin r, cos r, -sin r, -cos r and cos x = cos r,
    // -sin r, -cos r, sin r for q = 0, 1, 2, 3.
    const bool swap = quadrant & 1;
    const std::uint64_t sin_sign = quadrant & 2 ? sign : 0;
    const std::uint64_t cos_sign = (quadrant + 1) & 2 ? sign : 0;
    sin_x = from_bits(bits(swap ? cos_r : sin_r) ^ sin_sign);
    cos_x = from_bits(bits(swap ? sin_r : cos_r) ^ cos_sign);
    return true;
}

// The precise sine and cosine in double, each rounded from about 100 correct
// bits.
void precise_doubles(float angle, double& sin_x, double& cos_x);

}  // namespace sine_cosine_detail

inline bool quick_sine_cosine(float angle, SineCosine& out) {
    using namespace sine_cosine_detail;
    double sin_x = 0, cos_x = 0;
    if (!quick_doubles(angle, sin_x, cos_x) || rounding_in_doubt(sin_x) || rounding_in_doubt(cos_x)) return false;
    out = {static_cast<float>(sin_x), static_cast<float>(cos_x)};
    return true;
}

}  // namespace rotating
