// The precise path of the single-precision sine and cosine: the angle reduced
// by pi/2 exactly enough for any single (the product with the binary digits
// of 2/pi taken in integers), then sine and cosine of the remainder in
// double-double arithmetic, about 100 correct bits, rounded to double and then
// to single.
#include "rotating/sine_cosine.h"

namespace rotating {
namespace sine_cosine_detail {
namespace {

// A value as an unevaluated sum hi + lo with |lo| at most half a unit in the
// last place of hi. Products are split by Dekker's method, since no fused
// multiply-add may be used.
struct Twofold {
    double hi;
    double lo;
};

Twofold quick_two_sum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

Twofold two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

Twofold split(double a) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

Twofold two_product(double a, double b) {
    const double p = a * b;
    const Twofold x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Twofold add(Twofold a, Twofold b) {
    const Twofold s = two_sum(a.hi, b.hi);
    const Twofold t = two_sum(a.lo, b.lo);
    const Twofold u = quick_two_sum(s.hi, s.lo + t.hi);
    return quick_two_sum(u.hi, u.lo + t.lo);
}

Twofold multiply(Twofold a, Twofold b) {
    const Twofold p = two_product(a.hi, b.hi);
    return quick_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a / d for a small integer d.
Twofold divide(Twofold a, double d) {
    const double q1 = a.hi / d;
    const Twofold p = two_product(q1, d);
    const Twofold r = two_sum(a.hi, -p.hi);
    const double q2 = (((r.lo - p.lo) + a.lo) + r.hi) / d;
    return quick_two_sum(q1, q2);
}

Twofold negate(Twofold a) { return {-a.hi, -a.lo}; }

// The binary digits of 2/pi, 32 at a time from the binary point: enough for
// the largest single, whose exponent asks for words from the fourth on.
constexpr std::uint32_t kTwoOverPiWords[12] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
    0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C,
};

constexpr Twofold kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Words of 2/pi taken into the product: six, so that the words left out
// change the angle over pi/2 by less than 2^-135.
constexpr int kWords = 6;

// The quadrant (mod 4) and the remainder r in [-pi/4, pi/4] of a finite
// magnitude m 2^e >= 1/2, with m < 2^24, so that the angle is
// (4n + quadrant) pi/2 + r for some integer n.
struct Reduced {
    unsigned quadrant;
    Twofold r;
};

Reduced reduce(std::uint32_t m, int e) {
    // m 2^e 2/pi = sum over j of m W[j] 2^(e - 32 (j + 1)). Words with
    // e - 32 (j + 1) >= 2 give multiples of 4, nothing to the quadrant.
    const int first = e - 2 < 32 ? 0 : (e - 2) / 32;
    // The product of m with words first .. first + kWords - 1, least
    // significant 32-bit limb first.
    std::uint32_t product[kWords + 1] = {};
    std::uint64_t carry = 0;
    for (int t = 0; t < kWords; ++t) {
        carry += std::uint64_t{m} * kTwoOverPiWords[first + kWords - 1 - t];
        product[t] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    product[kWords] = static_cast<std::uint32_t>(carry);
    // product 2^-shift is the angle over pi/2, less the multiples of 4 and the
    // words left out. Move the binary point to bit 32 (kWords + 1): a shift
    // left by between 8 and 65 bits.
    const int shift = 32 * (first + kWords) - e;
    const int left = 32 * (kWords + 1) - shift;
    std::uint32_t fixed[kWords + 4] = {};
    const int limbs = left / 32, bits = left % 32;
    for (int t = 0; t <= kWords; ++t) {
        const std::uint64_t moved = std::uint64_t{product[t]} << bits;
        fixed[t + limbs] |= static_cast<std::uint32_t>(moved);
        fixed[t + limbs + 1] |= static_cast<std::uint32_t>(moved >> 32);
    }
    // fixed[kWords + 1] now holds the low bits of the integer part,
    // fixed[0 .. kWords] the fraction, most significant limb last.
    unsigned quadrant = fixed[kWords + 1] & 3;
    const bool upper_half = fixed[kWords] >> 31;
    if (upper_half) {
        // Fraction f >= 1/2: the next quadrant, with remainder f - 1 = -(1 - f).
        quadrant = (quadrant + 1) & 3;
        std::uint64_t borrow = 0;
        for (int t = 0; t <= kWords; ++t) {
            const std::uint64_t d = std::uint64_t{0} - fixed[t] - borrow;
            fixed[t] = static_cast<std::uint32_t>(d);
            borrow = (d >> 32) & 1;
        }
    }
    // The fraction as a double-double, summed from its least significant
    // limb, each limb exact as a double.
    Twofold f = {0.0, 0.0};
    double scale = 0x1p-224;
    for (int t = 0; t <= kWords; ++t, scale *= 0x1p32) f = add(f, {fixed[t] * scale, 0.0});
    Twofold r = multiply(f, kHalfPi);
    if (upper_half) r = negate(r);
    return {quadrant, r};
}

// Taylor series of sine and cosine for |r| <= pi/4, summed until the terms no
// longer reach the sum's last bits: the first term left out is below 2^-103
// of the sum.
Twofold sine(Twofold r) {
    const Twofold u = multiply(r, r);
    Twofold term = r, sum = r;
    for (int n = 3; n <= 27; n += 2) {
        term = negate(divide(multiply(term, u), double(n - 1) * n));
        sum = add(sum, term);
    }
    return sum;
}

Twofold cosine(Twofold r) {
    const Twofold u = multiply(r, r);
    Twofold term = {1.0, 0.0}, sum = term;
    for (int n = 2; n <= 26; n += 2) {
        term = negate(divide(multiply(term, u), double(n - 1) * n));
        sum = add(sum, term);
    }
    return sum;
}

}  // namespace

void precise_doubles(float angle, double& sin_x, double& cos_x) {
    std::uint32_t angle_bits;
    std::memcpy(&angle_bits, &angle, sizeof angle_bits);
    const std::uint32_t magnitude = angle_bits & 0x7fffffffu;
    if (magnitude >= 0x7f800000u) {  // infinity or NaN: NaN
        const double x = angle;
        sin_x = cos_x = x - x;
        return;
    }
    if (magnitude < 0x32000000u) {
        // Below 2^-27, a^3/6 is under half a unit in the last place of a, and
        // a^2/2 under half of 1's: the sine is the angle, zeros keeping their
        // sign, and the cosine 1.
        sin_x = angle;
        cos_x = 1.0;
        return;
    }
    Reduced reduced = {0, {angle, 0.0}};  // below 1/2 the angle is its own remainder
    if (magnitude >= 0x3f000000u) {
        const std::uint32_t m = (magnitude & 0x7fffffu) | 0x800000u;
        const int e = static_cast<int>(magnitude >> 23) - 150;
        reduced = reduce(m, e);
        if (angle_bits >> 31) {
            // -(q pi/2 + r) = -q pi/2 - r: quadrant -q, remainder -r.
            reduced.quadrant = (4 - reduced.quadrant) & 3;
            reduced.r = negate(reduced.r);
        }
    }
    const Twofold s = sine(reduced.r), c = cosine(reduced.r);
    const Twofold by_quadrant_sin[4] = {s, c, negate(s), negate(c)};
    const Twofold by_quadrant_cos[4] = {c, negate(s), negate(c), s};
    sin_x = by_quadrant_sin[reduced.quadrant].hi;
    cos_x = by_quadrant_cos[reduced.quadrant].hi;
}

}  // namespace sine_cosine_detail

SineCosine precise_sine_cosine(float angle) {
    double sin_x, cos_x;
    sine_cosine_detail::precise_doubles(angle, sin_x, cos_x);
    return {static_cast<float>(sin_x), static_cast<float>(cos_x)};
}

}  // namespace rotating
