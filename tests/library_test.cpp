#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cellular/worley.h"
#include "lattice/noise.h"
#include "rotating/rotating.h"
#include "rotating/sine_cosine.h"
#include "shadeops/shadeops.h"
#include "shadeops/shadeops.hpp"
#include "shadeops_library/batch.h"
#include "simplex/simplex_noise.h"
#include "support/compare.h"
#include "support/samples.h"

#ifdef SHADEOPS_WITH_HWY
#include "hwy/targets.h"
#endif

namespace {

// Results as words to compare: the bits of each value, every NaN as one.
using Words = std::vector<std::uint64_t>;

using testing_support::word;

// Coordinates of every kind, four axes and an angle, with the special values
// strewn among them; and the same as doubles for the cellular basis, with
// magnitudes beyond the cubes' 32-bit range as well.
struct Inputs {
    std::vector<float> axis[4];
    std::vector<float> angle;
    std::vector<double> position[3];
};

Inputs make_inputs(std::size_t n) {
    testing_support::Samples samples(14);
    const std::vector<float> specials = testing_support::special_values();
    Inputs in;
    for (auto& a : in.axis) a = samples.coordinates(static_cast<int>(n));
    in.angle = samples.coordinates(static_cast<int>(n));
    for (std::size_t i = 0; i < n; i += 7) {
        in.axis[(i / 7) % 4][i] = specials[(i / 7) % specials.size()];
        in.angle[(i * 3) % n] = specials[(i / 5) % specials.size()];
    }
    const double wide[] = {1e10, -6e9, 5.3e9, -5.4e9, 1e300, -0.0};
    for (int a = 0; a < 3; ++a) {
        for (std::size_t i = 0; i < n; ++i) in.position[a].push_back(in.axis[a][i]);
    }
    for (std::size_t i = 3; i < n; i += 11) in.position[i % 3][i] = wide[(i / 11) % 6];
    return in;
}

// One batch function: its call on elements [first, first + n) of the
// inputs, and the scalar function's results for element i. With alias set,
// the first output is the very array of the first input.
struct Case {
    const char* name;
    std::function<Words(const Inputs&, std::size_t first, std::size_t n, bool alias)> batch;
    std::function<Words(const Inputs&, std::size_t i)> scalar;
};

// The outputs of a call: k float arrays, the first of which may start as a
// copy of an input.
struct FloatOutputs {
    std::vector<std::vector<float>> arrays;
    FloatOutputs(int k, std::size_t n) : arrays(k, std::vector<float>(n)) {}
    float* operator[](int k) { return arrays[k].data(); }
    Words words() const {
        Words w;
        for (std::size_t i = 0; i < arrays[0].size(); ++i) {
            for (const auto& a : arrays) w.push_back(word(a[i]));
        }
        return w;
    }
};

// The inputs of a call, the first possibly replaced by the output array.
const float* in(const Inputs& inputs, int axis, std::size_t first, float* alias) {
    return alias ? alias : inputs.axis[axis].data() + first;
}

template <int Axes, class Batch, class Scalar>
Case float_case(const char* name, Batch batch, Scalar scalar) {
    Case c;
    c.name = name;
    c.batch = [batch](const Inputs& inputs, std::size_t first, std::size_t n, bool alias) {
        FloatOutputs out(1, n);
        if (alias && n) std::memcpy(out[0], inputs.axis[0].data() + first, n * sizeof(float));
        float* x = alias ? out[0] : nullptr;
        const float* a[4];
        for (int k = 0; k < 4; ++k) a[k] = k == 0 ? in(inputs, 0, first, x) : inputs.axis[k].data() + first;
        EXPECT_EQ(batch(a, out[0], n), 0);
        return out.words();
    };
    c.scalar = [scalar](const Inputs& inputs, std::size_t i) {
        float p[4];
        for (int k = 0; k < 4; ++k) p[k] = inputs.axis[k][i];
        return Words{word(scalar(p))};
    };
    static_assert(Axes >= 1 && Axes <= 4);
    return c;
}

using P = const float* const*;

std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back(float_case<1>(
        "noise1", [](P a, float* o, std::size_t n) { return shadeops_noise1(a[0], o, n); },
        [](const float* p) { return lattice::noise1(p[0]); }));
    c.push_back(float_case<2>(
        "noise2", [](P a, float* o, std::size_t n) { return shadeops_noise2(a[0], a[1], o, n); },
        [](const float* p) { return lattice::noise2(p[0], p[1]); }));
    c.push_back(float_case<3>(
        "noise3", [](P a, float* o, std::size_t n) { return shadeops_noise3(a[0], a[1], a[2], o, n); },
        [](const float* p) { return lattice::noise3(p[0], p[1], p[2]); }));
    c.push_back(float_case<4>(
        "noise4", [](P a, float* o, std::size_t n) { return shadeops_noise4(a[0], a[1], a[2], a[3], o, n); },
        [](const float* p) { return lattice::noise4(p[0], p[1], p[2], p[3]); }));
    // Periods of every kind: small, odd, the plain noise's and above it.
    c.push_back(float_case<1>(
        "pnoise1", [](P a, float* o, std::size_t n) { return shadeops_pnoise1(a[0], 5, o, n); },
        [](const float* p) { return lattice::pnoise1(p[0], 5); }));
    c.push_back(float_case<2>(
        "pnoise2", [](P a, float* o, std::size_t n) { return shadeops_pnoise2(a[0], a[1], 1, 300, o, n); },
        [](const float* p) { return lattice::pnoise2(p[0], p[1], 1, 300); }));
    c.push_back(float_case<3>(
        "pnoise3", [](P a, float* o, std::size_t n) { return shadeops_pnoise3(a[0], a[1], a[2], 3, 256, 256, o, n); },
        [](const float* p) { return lattice::pnoise3(p[0], p[1], p[2], 3, 256, 256); }));
    c.push_back(float_case<4>(
        "pnoise4",
        [](P a, float* o, std::size_t n) { return shadeops_pnoise4(a[0], a[1], a[2], a[3], 7, 256, 512, 2, o, n); },
        [](const float* p) { return lattice::pnoise4(p[0], p[1], p[2], p[3], 7, 256, 512, 2); }));
    c.push_back(float_case<1>(
        "snoise1", [](P a, float* o, std::size_t n) { return shadeops_snoise1(a[0], o, n); },
        [](const float* p) { return simplex::snoise1(p[0]); }));
    c.push_back(float_case<2>(
        "snoise2", [](P a, float* o, std::size_t n) { return shadeops_snoise2(a[0], a[1], o, n); },
        [](const float* p) { return simplex::snoise2(p[0], p[1]); }));
    c.push_back(float_case<3>(
        "snoise3", [](P a, float* o, std::size_t n) { return shadeops_snoise3(a[0], a[1], a[2], o, n); },
        [](const float* p) { return simplex::snoise3(p[0], p[1], p[2]); }));
    c.push_back(float_case<4>(
        "snoise4", [](P a, float* o, std::size_t n) { return shadeops_snoise4(a[0], a[1], a[2], a[3], o, n); },
        [](const float* p) { return simplex::snoise4(p[0], p[1], p[2], p[3]); }));

    // The rotating noises with and without derivatives; the angle is the
    // array after the position.
    for (bool derivatives : {false, true}) {
        Case r2;
        r2.name = derivatives ? "srdnoise2 with derivatives" : "srdnoise2";
        r2.batch = [derivatives](const Inputs& inputs, std::size_t first, std::size_t n, bool alias) {
            FloatOutputs out(derivatives ? 3 : 1, n);
            if (alias && n) std::memcpy(out[0], inputs.axis[0].data() + first, n * sizeof(float));
            const float* x = in(inputs, 0, first, alias ? out[0] : nullptr);
            EXPECT_EQ(shadeops_srdnoise2(x, inputs.axis[1].data() + first, inputs.angle.data() + first, out[0],
                                         derivatives ? out[1] : nullptr, derivatives ? out[2] : nullptr, n),
                      0);
            return out.words();
        };
        r2.scalar = [derivatives](const Inputs& inputs, std::size_t i) {
            float d[2];
            const float v = rotating::srdnoise2(inputs.axis[0][i], inputs.axis[1][i], inputs.angle[i], &d[0], &d[1]);
            return derivatives ? Words{word(v), word(d[0]), word(d[1])} : Words{word(v)};
        };
        c.push_back(r2);

        Case r3;
        r3.name = derivatives ? "srdnoise3 with derivatives" : "srdnoise3";
        r3.batch = [derivatives](const Inputs& inputs, std::size_t first, std::size_t n, bool alias) {
            FloatOutputs out(derivatives ? 4 : 1, n);
            if (alias && n) std::memcpy(out[0], inputs.axis[0].data() + first, n * sizeof(float));
            const float* x = in(inputs, 0, first, alias ? out[0] : nullptr);
            EXPECT_EQ(shadeops_srdnoise3(x, inputs.axis[1].data() + first, inputs.axis[2].data() + first,
                                         inputs.angle.data() + first, out[0], derivatives ? out[1] : nullptr,
                                         derivatives ? out[2] : nullptr, derivatives ? out[3] : nullptr, n),
                      0);
            return out.words();
        };
        r3.scalar = [derivatives](const Inputs& inputs, std::size_t i) {
            float d[3];
            const float v = rotating::srdnoise3(inputs.axis[0][i], inputs.axis[1][i], inputs.axis[2][i],
                                                inputs.angle[i], &d[0], &d[1], &d[2]);
            return derivatives ? Words{word(v), word(d[0]), word(d[1]), word(d[2])} : Words{word(v)};
        };
        c.push_back(r3);
    }

    // The cellular basis: F1 alone, and F1, F2 and the identifier.
    for (bool all : {false, true}) {
        Case w;
        w.name = all ? "worley" : "worley F1 only";
        w.batch = [all](const Inputs& inputs, std::size_t first, std::size_t n, bool alias) {
            std::vector<double> f1(n), f2(n);
            std::vector<std::uint32_t> id(n);
            if (alias && n) std::memcpy(f1.data(), inputs.position[0].data() + first, n * sizeof(double));
            const double* x = alias ? f1.data() : inputs.position[0].data() + first;
            EXPECT_EQ(shadeops_worley(x, inputs.position[1].data() + first, inputs.position[2].data() + first,
                                      f1.data(), all ? f2.data() : nullptr, all ? id.data() : nullptr, n),
                      0);
            Words words;
            for (std::size_t i = 0; i < n; ++i) {
                words.push_back(word(f1[i]));
                if (all) {
                    words.push_back(word(f2[i]));
                    words.push_back(word(id[i]));
                }
            }
            return words;
        };
        w.scalar = [all](const Inputs& inputs, std::size_t i) {
            const double p[3] = {inputs.position[0][i], inputs.position[1][i], inputs.position[2][i]};
            double d[2];
            std::uint32_t ids[2];
            if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) {
                cellular::nearest_two(p, d, ids);
            } else {
                d[0] = d[1] = std::nan("");
                ids[0] = 0;
            }
            return all ? Words{word(d[0]), word(d[1]), word(ids[0])} : Words{word(d[0])};
        };
        c.push_back(w);
    }
    return c;
}

// Every path the machine offers, each batch function against its scalar
// function, for lengths around the vector widths and a few thousand, from
// an aligned start and from one element past it, and with the first output
// the very array of the first input.
TEST(Batch, EqualsTheScalarFunctionsOnEveryPath) {
    constexpr std::size_t kLongest = 3001;
    const Inputs inputs = make_inputs(kLongest + 1);
    // Around the widths of a vector and of a group of four vectors, in 64-bit
    // and 32-bit lanes.
    const std::size_t lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, kLongest};
    for (int p = 0; p < batch::path_count(); ++p) {
        batch::take_path(p);
        for (const Case& c : cases()) {
            for (std::size_t n : lengths) {
                for (std::size_t first : {std::size_t{0}, std::size_t{1}}) {
                    for (bool alias : {false, true}) {
                        const Words got = c.batch(inputs, first, n, alias);
                        Words want;
                        for (std::size_t i = first; i < first + n; ++i) {
                            const Words w = c.scalar(inputs, i);
                            want.insert(want.end(), w.begin(), w.end());
                        }
                        ASSERT_EQ(got.size(), want.size());
                        const std::size_t per = n ? want.size() / n : 1;
                        for (std::size_t k = 0; k < got.size(); ++k) {
                            ASSERT_EQ(got[k], want[k])
                                << c.name << " on path " << batch::path_name(p) << ", n " << n << ", first " << first
                                << (alias ? ", aliased" : "") << ": element " << k / per << ", result " << k % per;
                        }
                    }
                }
            }
        }
    }
    batch::take_path(0);
}

// Angles whose quick sine or cosine is too close to halfway between two
// singles to round, among ordinary angles of the same vectors: the vector
// kernels must hand them to the precise path as the core does.
std::vector<float> angles_in_doubt(std::size_t count) {
    std::vector<float> found;
    for (float a = 1.0f; found.size() < count; a = std::nextafter(a, 100.0f)) {
        rotating::sine_cosine_detail::Doubles2 y;
        if (rotating::sine_cosine_detail::quick_doubles(a, y) && rotating::sine_cosine_detail::rounding_in_doubt(y)) {
            found.push_back(a);
        }
    }
    return found;
}

TEST(Batch, RotatingNoiseAtAnglesWhoseRoundingIsInDoubt) {
    constexpr std::size_t n = 64;
    const Inputs inputs = make_inputs(n);
    std::vector<float> angle(n);
    for (std::size_t i = 0; i < n; ++i) angle[i] = 0.37f * static_cast<float>(i) - 11.0f;
    const std::vector<float> doubt = angles_in_doubt(3);
    for (std::size_t k = 0; k < doubt.size(); ++k) angle[5 + 19 * k] = doubt[k];
    const float *x = inputs.axis[0].data(), *y = inputs.axis[1].data(), *z = inputs.axis[2].data();
    for (int p = 0; p < batch::path_count(); ++p) {
        batch::take_path(p);
        float out[2][n], d[2][3][n];
        ASSERT_EQ(shadeops_srdnoise2(x, y, angle.data(), out[0], d[0][0], d[0][1], n), 0);
        ASSERT_EQ(shadeops_srdnoise3(x, y, z, angle.data(), out[1], d[1][0], d[1][1], d[1][2], n), 0);
        for (std::size_t i = 0; i < n; ++i) {
            float want2[3], want3[4];
            want2[0] = rotating::srdnoise2(x[i], y[i], angle[i], &want2[1], &want2[2]);
            want3[0] = rotating::srdnoise3(x[i], y[i], z[i], angle[i], &want3[1], &want3[2], &want3[3]);
            EXPECT_EQ(word(out[0][i]), word(want2[0])) << batch::path_name(p) << ", angle " << angle[i];
            EXPECT_EQ(word(out[1][i]), word(want3[0])) << batch::path_name(p) << ", angle " << angle[i];
            for (int a = 0; a < 2; ++a) EXPECT_EQ(word(d[0][a][i]), word(want2[1 + a])) << batch::path_name(p);
            for (int a = 0; a < 3; ++a) EXPECT_EQ(word(d[1][a][i]), word(want3[1 + a])) << batch::path_name(p);
        }
    }
    batch::take_path(0);
}

// Periods up to the largest int, with cells up to the largest a single
// reaches below 2^31 and down to the most negative: the remainders of the
// vector paths must be C's.
TEST(Batch, PeriodicNoiseAtExtremePeriodsAndCells) {
    constexpr std::size_t n = 96;
    std::vector<float> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float edge = i % 2 ? 2147483520.0f : -2147483648.0f;  // the largest single below 2^31, and -2^31
        x[i] = i % 3 ? edge - static_cast<float>(i) * 256.0f : 12.5f * static_cast<float>(i) - 600.0f;
        y[i] = i % 5 ? -edge + static_cast<float>(i % 7) * 128.0f : 0.3f * static_cast<float>(i);
    }
    const int periods[][2] = {{2147483647, 65537}, {1073741824, 2147483646}, {3, 2147483647}};
    for (int p = 0; p < batch::path_count(); ++p) {
        batch::take_path(p);
        for (const auto& period : periods) {
            float out[n];
            ASSERT_EQ(shadeops_pnoise2(x.data(), y.data(), period[0], period[1], out, n), 0);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(word(out[i]), word(lattice::pnoise2(x[i], y[i], period[0], period[1])))
                    << batch::path_name(p) << ", periods " << period[0] << ", " << period[1] << ", element " << i;
            }
        }
    }
    batch::take_path(0);
}

TEST(Batch, OffersTheScalarPathLast) {
    ASSERT_GE(batch::path_count(), 1);
    EXPECT_STREQ(batch::path_name(batch::path_count() - 1), "scalar");
}

#ifdef SHADEOPS_WITH_HWY
// Each of Highway's vector targets that this machine runs is a path, so that
// the tests above run it: a build that compiled the kernels for fewer
// targets would leave this machine's own untested. Prints the paths.
TEST(Batch, OffersEveryVectorTargetOfThisMachine) {
    batch::take_path(0);
    std::string paths = " ";
    for (int p = 0; p < batch::path_count(); ++p) paths += std::string(batch::path_name(p)) + " ";
    std::printf("paths:%s\n", paths.c_str());
    for (std::int64_t target : {HWY_AVX2, HWY_SSE4, HWY_SSSE3, HWY_NEON, HWY_SVE, HWY_SVE2, HWY_SVE_256, HWY_SVE2_128}) {
        if (hwy::SupportedTargets() & target) {
            EXPECT_NE(paths.find(std::string(" ") + hwy::TargetName(target) + " "), std::string::npos)
                << hwy::TargetName(target) << " runs here but is not among the paths" << paths;
        }
    }
}
#endif

// A null array that must be given, with n > 0, is refused and nothing is
// written; with n == 0 every pointer may be null.
TEST(Interface, RefusesAMissingArrayAndWritesNothing) {
    float a[1] = {0.25f}, b[1] = {0.5f}, c[1] = {0.75f}, d[1] = {1.25f};
    double p[1] = {0.3}, q[1] = {0.6}, r[1] = {0.9};
    const float untouched = -123.0f;
    float out[1], dx[1], dy[1], dz[1];
    double f1[1], f2[1];
    std::uint32_t id[1];
    auto reset = [&] {
        out[0] = dx[0] = dy[0] = dz[0] = untouched;
        f1[0] = f2[0] = untouched;
        id[0] = 7;
    };
    const std::function<int(std::size_t)> calls[] = {
        [&](std::size_t n) { return shadeops_noise1(nullptr, out, n); },
        [&](std::size_t n) { return shadeops_noise1(a, nullptr, n); },
        [&](std::size_t n) { return shadeops_noise2(a, nullptr, out, n); },
        [&](std::size_t n) { return shadeops_noise3(a, b, nullptr, out, n); },
        [&](std::size_t n) { return shadeops_noise4(a, b, c, nullptr, out, n); },
        [&](std::size_t n) { return shadeops_noise4(a, b, c, d, nullptr, n); },
        [&](std::size_t n) { return shadeops_pnoise1(nullptr, 4, out, n); },
        [&](std::size_t n) { return shadeops_pnoise2(a, nullptr, 4, 4, out, n); },
        [&](std::size_t n) { return shadeops_pnoise3(a, b, c, 4, 4, 4, nullptr, n); },
        [&](std::size_t n) { return shadeops_pnoise4(a, b, nullptr, d, 4, 4, 4, 4, out, n); },
        [&](std::size_t n) { return shadeops_snoise1(nullptr, out, n); },
        [&](std::size_t n) { return shadeops_snoise2(a, b, nullptr, n); },
        [&](std::size_t n) { return shadeops_snoise3(nullptr, b, c, out, n); },
        [&](std::size_t n) { return shadeops_snoise4(a, b, c, nullptr, out, n); },
        [&](std::size_t n) { return shadeops_worley(p, q, r, nullptr, f2, id, n); },
        [&](std::size_t n) { return shadeops_worley(p, nullptr, r, f1, f2, id, n); },
        [&](std::size_t n) { return shadeops_srdnoise2(a, b, nullptr, out, nullptr, nullptr, n); },
        [&](std::size_t n) { return shadeops_srdnoise2(a, b, c, nullptr, nullptr, nullptr, n); },
        // Some derivative arrays without the others.
        [&](std::size_t n) { return shadeops_srdnoise2(a, b, c, out, dx, nullptr, n); },
        [&](std::size_t n) { return shadeops_srdnoise2(a, b, c, out, nullptr, dy, n); },
        [&](std::size_t n) { return shadeops_srdnoise3(a, b, c, nullptr, out, nullptr, nullptr, nullptr, n); },
        [&](std::size_t n) { return shadeops_srdnoise3(a, b, c, d, out, dx, dy, nullptr, n); },
        [&](std::size_t n) { return shadeops_srdnoise3(a, b, c, d, out, nullptr, nullptr, dz, n); },
    };
    for (std::size_t k = 0; k < std::size(calls); ++k) {
        reset();
        EXPECT_EQ(calls[k](1), -1) << "call " << k;
        EXPECT_EQ(out[0], untouched) << "call " << k;
        EXPECT_EQ(dx[0], untouched) << "call " << k;
        EXPECT_EQ(dy[0], untouched) << "call " << k;
        EXPECT_EQ(dz[0], untouched) << "call " << k;
        EXPECT_EQ(f1[0], untouched) << "call " << k;
        EXPECT_EQ(f2[0], untouched) << "call " << k;
        EXPECT_EQ(id[0], 7u) << "call " << k;
        EXPECT_EQ(calls[k](0), 0) << "call " << k;
        EXPECT_EQ(out[0], untouched) << "call " << k;
    }
    EXPECT_EQ(shadeops_noise4(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(shadeops_worley(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
}

// F2 and the identifier are optional, each on its own; the derivatives of
// the rotating noises are left alone when not asked for.
TEST(Interface, OptionalOutputs) {
    const double x[2] = {0.3, -7.5}, y[2] = {1.1, 2.2}, z[2] = {0.0, 9.75};
    double f1[2], f2[2], both_f1[2], both_f2[2];
    std::uint32_t id[2], both_id[2];
    ASSERT_EQ(shadeops_worley(x, y, z, both_f1, both_f2, both_id, 2), 0);
    ASSERT_EQ(shadeops_worley(x, y, z, f1, f2, nullptr, 2), 0);
    EXPECT_EQ(std::memcmp(f1, both_f1, sizeof f1), 0);
    EXPECT_EQ(std::memcmp(f2, both_f2, sizeof f2), 0);
    ASSERT_EQ(shadeops_worley(x, y, z, f1, nullptr, id, 2), 0);
    EXPECT_EQ(std::memcmp(f1, both_f1, sizeof f1), 0);
    EXPECT_EQ(std::memcmp(id, both_id, sizeof id), 0);
    EXPECT_LT(both_f1[0], both_f2[0]);
}

// A position that is not finite has no nearest points: NaN distances and
// identifier 0, whichever coordinate it is.
TEST(Interface, WorleyAtPositionsNotFinite) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double x[] = {inf, 0.5, 0.5, -inf, nan, 0.5};
    const double y[] = {0.5, -inf, 0.5, 0.5, 0.5, 0.5};
    const double z[] = {0.5, 0.5, nan, 0.5, 0.5, 0.5};
    double f1[6], f2[6];
    std::uint32_t id[6];
    ASSERT_EQ(shadeops_worley(x, y, z, f1, f2, id, 6), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::isnan(f1[i])) << i;
        EXPECT_TRUE(std::isnan(f2[i])) << i;
        EXPECT_EQ(id[i], 0u) << i;
    }
    EXPECT_TRUE(std::isfinite(f1[5]));
}

TEST(Interface, Versions) {
    const std::string version = shadeops_version();
    EXPECT_EQ(version.rfind("1.", 0), 0u) << version;  // the soname's major
    EXPECT_EQ(version, shadeops::version());
    EXPECT_GE(shadeops_results_version(), 1);
}

// The results of every function on a fixed set of inputs, hashed. Any change
// of a result bit changes the hash; whoever makes one on purpose bumps the
// results version in library/interface.cpp and the pair below with it.
TEST(Interface, ResultsVersionNamesTheResults) {
    const Inputs inputs = make_inputs(2048);
    std::uint64_t hash = 14695981039346656037ull;
    for (const Case& c : cases()) {
        for (std::uint64_t w : c.batch(inputs, 0, 2048, false)) {
            for (int b = 0; b < 8; ++b) hash = (hash ^ ((w >> (8 * b)) & 255)) * 1099511628211ull;
        }
    }
    const struct {
        int results_version;
        std::uint64_t hash;
    } pinned = {1, 0xa74029adeb04cf30};
    EXPECT_EQ(shadeops_results_version(), pinned.results_version);
    EXPECT_EQ(hash, pinned.hash) << std::hex << "0x" << hash;
}

#if defined(SHADEOPS_HAVE_SPAN)
// The span forms call the C functions, and refuse spans of different lengths.
TEST(CppInterface, SpansOfOneLength) {
    std::vector<float> x = {0.5f, 1.25f, -3.5f}, y = {0.25f, 2.0f, 7.0f}, out(3), want(3);
    ASSERT_EQ(shadeops_snoise2(x.data(), y.data(), want.data(), 3), 0);
    EXPECT_EQ(shadeops::snoise2(x, y, out), 0);
    EXPECT_EQ(out, want);
    std::vector<float> shorter(2, -1.0f);
    EXPECT_EQ(shadeops::snoise2(x, y, std::span<float>(shorter)), -1);
    EXPECT_EQ(shorter, std::vector<float>(2, -1.0f));
    std::vector<float> dx(3), dy(2);
    EXPECT_EQ(shadeops::srdnoise2(x, y, y, out, dx, dy), -1);
    std::vector<double> px = {0.5, 1.5, 2.5}, f1(3);
    EXPECT_EQ(shadeops::worley(px, px, px, f1), 0);
}
#endif

}  // namespace
