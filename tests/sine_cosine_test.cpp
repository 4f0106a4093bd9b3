// The sine and cosine of the rotating noise give, for every single angle, the
// singles that the C library's double sin and cos of the widened angle round
// to. Checked here on a few million angles of every kind, through the quick
// path and through the precise path alone; tools/sincos_exhaustive checks all
// 2^32.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "rotating/sine_cosine.h"
#include "support/compare.h"
#include "support/samples.h"

namespace {

using testing_support::same_bits;

// Through pointers, so that the compiler neither folds the calls nor fuses
// the two into one sincos.
double (*volatile libm_sin)(double) = std::sin;
double (*volatile libm_cos)(double) = std::cos;

float from_bits(std::uint32_t b) { return __builtin_bit_cast(float, b); }
std::uint32_t bits_of(float f) { return __builtin_bit_cast(std::uint32_t, f); }

// Angles whose precise sine or cosine lies within 2^8 units of a double's last
// place of the halfway point between two singles, too close for the quick
// path to settle: 32 of the 544 positive ones, evenly spread, from angles near
// 2^-12, whose cosine lies a hair from halfway below 1, to angles near 2^20;
// the test takes their negatives too.
const std::uint32_t kUndecided[] = {
    0x397ffff9, 0x39e89765, 0x3a2953fe, 0x3ab22b21, 0x3b3ca325, 0x3c06a401, 0x3ca01152, 0x3d4b9e5a,
    0x3dd62860, 0x3e5c11ed, 0x3ec84635, 0x3f2d93ec, 0x3f93cc98, 0x401b3c88, 0x406e2840, 0x410cf969,
    0x419cc99c, 0x4222c8ae, 0x427c356b, 0x4300a9a3, 0x4384f128, 0x441a5b42, 0x447d9df8, 0x453d6e1d,
    0x45a5e729, 0x461e5bb2, 0x4686fb1c, 0x46fad6e6, 0x47999291, 0x47fd7579, 0x486d9871, 0x492855e0,
};

// Singles at and a few places either side of the single nearest to each
// centre, of either sign.
std::vector<float> around(const std::vector<double>& centres) {
    std::vector<float> angles;
    for (const double centre : centres) {
        const float nearest = static_cast<float>(centre);
        for (const float sign : {1.0f, -1.0f}) {
            float a = sign * nearest, b = a;
            angles.push_back(a);
            for (int step = 0; step < 3; ++step) {
                a = std::nextafter(a, 0.0f);
                b = std::nextafter(b, sign * std::numeric_limits<float>::infinity());
                angles.push_back(a);
                angles.push_back(b);
            }
        }
    }
    return angles;
}

// (k + offset) * unit for every k from 1 up to dense, and for k of every
// magnitude from there below limit.
std::vector<double> multiples(double unit, double offset, double dense, double limit) {
    std::vector<double> centres;
    for (double k = 1; k <= dense; ++k) centres.push_back((k + offset) * unit);
    for (double k = dense; k < limit; k *= 1.0905077326652577) centres.push_back((std::floor(k) + offset) * unit);
    return centres;
}

// count singles drawn by bits: mantissa and sign at random, the biased
// exponent from first to last.
std::vector<float> random_with_exponents(testing_support::Samples& samples, int count, std::uint32_t first,
                                         std::uint32_t last) {
    std::vector<float> angles;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t r = samples.next_bits();
        const std::uint32_t exponent = first + static_cast<std::uint32_t>((r >> 32) % (last - first + 1));
        angles.push_back(from_bits((static_cast<std::uint32_t>(r) & 0x807fffffu) | exponent << 23));
    }
    return angles;
}

struct Kind {
    std::string name;
    std::vector<float> angles;
};

std::vector<Kind> kinds() {
    testing_support::Samples samples(13);
    std::vector<float> patterns, specials = testing_support::special_values(), undecided, quick_limit;
    for (int i = 0; i < 1000000; ++i) patterns.push_back(from_bits(static_cast<std::uint32_t>(samples.next_bits())));
    for (const std::uint32_t b : kUndecided) {
        undecided.push_back(from_bits(b));
        undecided.push_back(-from_bits(b));
    }
    specials.insert(specials.end(), {0.0f, -0.0f, std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(),
                                     from_bits(0x007fffffu), from_bits(0x807fffffu), 0x1p-27f, -0x1p-27f});
    for (std::uint32_t b = 0x49800000u - 64; b < 0x49800000u + 64; ++b) {
        quick_limit.push_back(from_bits(b));
        quick_limit.push_back(-from_bits(b));
    }
    return {
        {"every bit pattern", patterns},
        {"near multiples of pi/2", around(multiples(1.5707963267948966, 0.0, 0x1p17, 0x1p127))},
        {"halfway between multiples of pi/64", around(multiples(0.04908738521234052, 0.5, 0x1p14, 0x1p25))},
        {"2^-10 to 2^20", random_with_exponents(samples, 1000000, 117, 146)},
        {"2^20 and beyond", random_with_exponents(samples, 300000, 147, 254)},
        {"below 2^-10", random_with_exponents(samples, 300000, 1, 116)},
        {"subnormal", random_with_exponents(samples, 100000, 0, 0)},
        {"either side of 2^20", quick_limit},
        {"special values", specials},
        {"undecided by the quick path", undecided},
    };
}

TEST(SineCosine, GivesTheBitsOfTheCLibrarySinAndCos) {
    for (const Kind& kind : kinds()) {
        int mismatches = 0, precise_mismatches = 0;
        std::uint32_t first = 0, precise_first = 0;
        for (const float angle : kind.angles) {
            const float want_s = static_cast<float>(libm_sin(angle));
            const float want_c = static_cast<float>(libm_cos(angle));
            const rotating::SineCosine got = rotating::sine_cosine(angle);
            if (!same_bits(got.sin, want_s) || !same_bits(got.cos, want_c)) {
                if (mismatches++ == 0) first = bits_of(angle);
            }
            const rotating::SineCosine precise = rotating::precise_sine_cosine(angle);
            if (!same_bits(precise.sin, want_s) || !same_bits(precise.cos, want_c)) {
                if (precise_mismatches++ == 0) precise_first = bits_of(angle);
            }
        }
        EXPECT_EQ(mismatches, 0) << kind.name << ", first at angle bits " << std::hex << first;
        EXPECT_EQ(precise_mismatches, 0) << kind.name << ", precise path, first at angle bits " << std::hex
                                         << precise_first;
    }
}

// The hard cases above keep testing the precise path only while the quick
// one leaves them to it.
TEST(SineCosine, UndecidedAnglesTakeThePrecisePath) {
    for (const std::uint32_t b : kUndecided) {
        rotating::SineCosine unused;
        EXPECT_FALSE(rotating::quick_sine_cosine(from_bits(b), unused)) << std::hex << b;
    }
}

}  // namespace
