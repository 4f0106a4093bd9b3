#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "rotating/rotating.h"
#include "support/compare.h"
#include "support/samples.h"

namespace {

using rotating::graddotp2;
using rotating::graddotp3;
using rotating::gradrot2;
using rotating::gradrot3;
using rotating::srdnoise2;
using rotating::srdnoise3;
using testing_support::same_bits;

constexpr double kPi = 3.14159265358979323846;
constexpr float r = 0.81649655f;

const float kGrad2[8][2] = {{-1, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}};

const float kGrad3u[16][3] = {
    {1, 0, 1},   {0, 1, 1},   {-1, 0, 1},  {0, -1, 1},  {1, 0, -1},  {0, 1, -1},  {-1, 0, -1}, {0, -1, -1},
    {r, r, r},   {-r, r, -r}, {-r, -r, r}, {r, -r, -r}, {-r, r, r},  {r, -r, r},  {r, -r, -r}, {-r, r, -r},
};
const float kGrad3v[16][3] = {
    {-r, r, r},  {-r, -r, r}, {r, -r, r},  {r, r, r},   {-r, -r, -r}, {r, -r, -r}, {r, r, -r}, {-r, r, -r},
    {1, -1, 0},  {1, 1, 0},   {-1, 1, 0},  {-1, -1, 0}, {1, 0, 1},    {-1, 0, 1},  {0, 1, -1}, {0, -1, -1},
};

std::array<float, 2> rot2(int hash, float s, float c) {
    std::array<float, 2> g;
    gradrot2(hash, s, c, &g[0], &g[1]);
    return g;
}

std::array<float, 3> rot3(int hash, float s, float c) {
    std::array<float, 3> g;
    gradrot3(hash, s, c, &g[0], &g[1], &g[2]);
    return g;
}

// At angle 0 every hash selects its table row by its low bits, at a quarter
// turn the 3-D hashes select the partner row; every zero is +0.
TEST(RotatingGradients, HashSelectsRowByLowBits) {
    for (int hash = 0; hash < 256; ++hash) {
        const std::array<float, 2> g2 = rot2(hash, 0.0f, 1.0f);
        for (int a = 0; a < 2; ++a) EXPECT_TRUE(same_bits(g2[a], kGrad2[hash & 7][a])) << hash;
        const std::array<float, 3> u = rot3(hash, 0.0f, 1.0f);
        const std::array<float, 3> v = rot3(hash, 1.0f, 0.0f);
        for (int a = 0; a < 3; ++a) {
            EXPECT_TRUE(same_bits(u[a], kGrad3u[hash & 15][a])) << hash;
            EXPECT_TRUE(same_bits(v[a], kGrad3v[hash & 15][a])) << hash;
        }
    }
    EXPECT_EQ(__builtin_bit_cast(std::uint32_t, rot3(8, 0.0f, 1.0f)[0]), 0x3F5105EBu);
}

TEST(RotatingGradients, QuarterTurnsCounterClockwise) {
    EXPECT_EQ(rot2(1, 1.0f, 0.0f), (std::array<float, 2>{0.0f, 1.0f}));
    EXPECT_EQ(rot2(0, 1.0f, 0.0f), (std::array<float, 2>{1.0f, -1.0f}));
    const float a = 0.3f;
    const std::array<float, 2> g = rot2(1, std::sin(a), std::cos(a));
    EXPECT_FLOAT_EQ(g[0], std::cos(a));
    EXPECT_FLOAT_EQ(g[1], std::sin(a));
}

TEST(RotatingGradients, RotationKeepsLength) {
    testing_support::Samples samples(11);
    for (int i = 0; i < 200; ++i) {
        const double angle = samples.uniform(-10.0f, 10.0f);
        const float s = static_cast<float>(std::sin(angle));
        const float c = static_cast<float>(std::cos(angle));
        for (int h = 0; h < 8; ++h) {
            const std::array<float, 2> g = rot2(h, s, c);
            const bool axis = h == 1 || h == 2 || h == 5 || h == 6;
            EXPECT_NEAR(std::hypot(g[0], g[1]), axis ? 1.0 : std::sqrt(2.0), 1e-6) << h << " " << angle;
        }
        for (int h = 0; h < 16; ++h) {
            const std::array<float, 3> g = rot3(h, s, c);
            EXPECT_NEAR(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), std::sqrt(2.0), 1e-6)
                << h << " " << angle;
        }
    }
}

// The dot products of singles, each product rounded to single and the terms
// summed left to right: a product whose rounding a fused multiply-add would
// skip, and sums whose order shows.
TEST(RotatingGradients, DotProductsOfSingles) {
    const float a = 1.0f + 0x1p-12f;
    const float square = a * a;  // 1 + 2^-11 + 2^-24, rounded to 1 + 2^-11
    ASSERT_NE(static_cast<double>(a) * a, static_cast<double>(square));
    const struct {
        float g[3], d[3];
        float two, three;
    } cases[] = {
        {{1, 2, 3}, {4, 5, 6}, 14.0f, 32.0f},
        {{a, -1, 0}, {a, square, 7}, 0.0f, 0.0f},
        {{1e8f, -1e8f, 1}, {1, 1, 1}, 0.0f, 1.0f},
        {{1, 1e8f, -1e8f}, {1, 1, 1}, 1e8f, 0.0f},
        {{-0.0f, 0, 0}, {1, -1, -1}, -0.0f, -0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same_bits(graddotp2(c.g[0], c.g[1], c.d[0], c.d[1]), c.two)) << c.g[0] << " " << c.d[0];
        EXPECT_TRUE(same_bits(graddotp3(c.g[0], c.g[1], c.g[2], c.d[0], c.d[1], c.d[2]), c.three))
            << c.g[0] << " " << c.d[0];
    }
}

const float kAngles[] = {0.0f, 0.7f, static_cast<float>(kPi / 2), static_cast<float>(kPi), -2.5f, 100.0f};

// The origin is the far corner of its cell, with offsets of about 1e-8; the
// other corners lie out of reach, so the noise is about 0 and the derivative
// is the scaled rotated gradient of that one vertex.
TEST(Srdnoise, OriginValueAndDerivative) {
    const double scale2 = 40 * std::pow(0.5, 4);
    const double scale3 = 28 * std::pow(0.6, 4);
    for (const float angle : kAngles) {
        const double s = std::sin(static_cast<double>(angle)), c = std::cos(static_cast<double>(angle));
        float d[3];
        EXPECT_NEAR(srdnoise2(0, 0, angle, &d[0], &d[1]), 0.0, 1e-7) << angle;
        EXPECT_NEAR(d[0], scale2 * c, 1e-6) << angle;
        EXPECT_NEAR(d[1], scale2 * s, 1e-6) << angle;

        EXPECT_NEAR(srdnoise3(0, 0, 0, angle, &d[0], &d[1], &d[2]), 0.0, 1e-7) << angle;
        EXPECT_NEAR(d[0], scale3 * (c - r * s), 1e-5) << angle;
        EXPECT_NEAR(d[1], scale3 * (-r * s), 1e-5) << angle;
        EXPECT_NEAR(d[2], scale3 * (-c - r * s), 1e-5) << angle;
    }
}

// The vertices of the simplex holding a point and their falloffs, worked out
// in double: enough to tell whether samples a small step apart share one
// simplex and every falloff keeps its sign between them. The 3-D noise jumps
// where the simplex changes, since its falloff reaches past the faces.
struct Simplex {
    std::vector<std::array<double, 3>> vertices;
    std::vector<bool> in_reach;
    bool operator==(const Simplex& o) const { return vertices == o.vertices && in_reach == o.in_reach; }
};

Simplex simplex_of(const std::vector<float>& p) {
    const size_t dim = p.size();
    const double skew = dim == 2 ? 0.366025403 : 0.333333333;
    const double unskew = dim == 2 ? 0.211324865 : 0.166666667;
    const double falloff_start = dim == 2 ? 0.5 : 0.6;
    double sum = 0;
    for (const float c : p) sum += c;
    std::array<double, 3> cell{}, offset{};
    double cell_sum = 0;
    for (size_t a = 0; a < dim; ++a) cell_sum += cell[a] = std::floor(p[a] + sum * skew);
    for (size_t a = 0; a < dim; ++a) offset[a] = p[a] - (cell[a] - cell_sum * unskew);
    std::array<int, 3> order = {0, 1, 2};
    std::stable_sort(order.begin(), order.begin() + dim, [&](int a, int b) { return offset[a] > offset[b]; });
    Simplex s;
    std::array<double, 3> step{};
    for (size_t v = 0; v <= dim; ++v) {
        if (v > 0) step[order[v - 1]] = 1;
        double t = falloff_start;
        std::array<double, 3> vertex{};
        for (size_t a = 0; a < dim; ++a) {
            vertex[a] = cell[a] + step[a];
            const double d = offset[a] - step[a] + v * unskew;
            t -= d * d;
        }
        s.vertices.push_back(vertex);
        s.in_reach.push_back(t >= 0);
    }
    return s;
}

float noise(const std::vector<float>& p, float angle, float* d) {
    return p.size() == 2 ? srdnoise2(p[0], p[1], angle, &d[0], &d[1])
                         : srdnoise3(p[0], p[1], p[2], angle, &d[0], &d[1], &d[2]);
}

// A step of 2^-10 is exact for these coordinates. The noise is rounded to
// about 1e-7 of its scale, which the quotient over 2^-9 turns into a few 1e-4
// at worst; the truncation error of the quotient is smaller still.
TEST(Srdnoise, DerivativesMatchCentralDifferences) {
    constexpr float kStep = 0x1p-10f;
    for (const int dim : {2, 3}) {
        testing_support::Samples samples(20 + dim);
        int checked = 0;
        for (int i = 0; i < 400; ++i) {
            std::vector<float> p(dim);
            for (float& c : p) c = samples.uniform(-20.0f, 20.0f);
            const float angle = samples.uniform(-7.0f, 7.0f);
            float d[3] = {std::nanf(""), std::nanf(""), std::nanf("")};
            noise(p, angle, d);
            for (int a = 0; a < dim; ++a) {
                std::vector<float> lo = p, hi = p;
                lo[a] -= kStep;
                hi[a] += kStep;
                const Simplex s = simplex_of(p);
                if (!(simplex_of(lo) == s) || !(simplex_of(hi) == s)) continue;
                float unused[3];
                const double quotient = (static_cast<double>(noise(hi, angle, unused)) - noise(lo, angle, unused)) /
                                        (2.0 * kStep);
                EXPECT_NEAR(d[a], quotient, 1e-3 * (1 + std::fabs(d[a]))) << dim << "-D axis " << a << " at point "
                                                                          << i << " angle " << angle;
                ++checked;
            }
        }
        EXPECT_GT(checked, 200 * dim) << dim << "-D";
    }
}

// With any output null, the value is that of a call with none and no output
// is written.
TEST(Srdnoise, SomeOutputsNullWritesNothing) {
    constexpr float kUntouched = 12345.0f;
    testing_support::Samples samples(7);
    for (int i = 0; i < 50; ++i) {
        const float x = samples.uniform(-5, 5), y = samples.uniform(-5, 5), z = samples.uniform(-5, 5);
        const float angle = samples.uniform(-4, 4);
        const float value2 = srdnoise2(x, y, angle, nullptr, nullptr);
        const float value3 = srdnoise3(x, y, z, angle, nullptr, nullptr, nullptr);
        for (int mask = 1; mask < 3; ++mask) {
            float d[2] = {kUntouched, kUntouched};
            float* out[2] = {mask & 1 ? &d[0] : nullptr, mask & 2 ? &d[1] : nullptr};
            EXPECT_TRUE(same_bits(srdnoise2(x, y, angle, out[0], out[1]), value2));
            EXPECT_EQ(d[0], kUntouched);
            EXPECT_EQ(d[1], kUntouched);
        }
        for (int mask = 1; mask < 7; ++mask) {
            float d[3] = {kUntouched, kUntouched, kUntouched};
            float* out[3];
            for (int a = 0; a < 3; ++a) out[a] = mask & (1 << a) ? &d[a] : nullptr;
            EXPECT_TRUE(same_bits(srdnoise3(x, y, z, angle, out[0], out[1], out[2]), value3));
            for (const float v : d) EXPECT_EQ(v, kUntouched);
        }
        float d[3];
        EXPECT_TRUE(same_bits(srdnoise2(x, y, angle, &d[0], &d[1]), value2));
        EXPECT_TRUE(same_bits(srdnoise3(x, y, z, angle, &d[0], &d[1], &d[2]), value3));
    }
}

// A full turn more changes the angle by its rounding to single and the sine
// and cosine by theirs, and nothing else.
TEST(Srdnoise, FullTurnGivesTheSameNoise) {
    testing_support::Samples samples(8);
    for (int i = 0; i < 300; ++i) {
        const float x = samples.uniform(-50, 50), y = samples.uniform(-50, 50), z = samples.uniform(-50, 50);
        const float angle = samples.uniform(-4, 4);
        const float turned = static_cast<float>(angle + 2 * kPi);
        float d[3], e[3];
        EXPECT_NEAR(srdnoise2(x, y, angle, &d[0], &d[1]), srdnoise2(x, y, turned, &e[0], &e[1]), 1e-5);
        for (int a = 0; a < 2; ++a) EXPECT_NEAR(d[a], e[a], 1e-4);
        EXPECT_NEAR(srdnoise3(x, y, z, angle, &d[0], &d[1], &d[2]), srdnoise3(x, y, z, turned, &e[0], &e[1], &e[2]),
                    1e-5);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(d[a], e[a], 1e-4);
    }
}

TEST(Srdnoise, SignedWithoutRemapping) {
    testing_support::Samples samples(9);
    int negative2 = 0, negative3 = 0;
    constexpr int kPoints = 2000;
    for (int i = 0; i < kPoints; ++i) {
        const float x = samples.uniform(-100, 100), y = samples.uniform(-100, 100), z = samples.uniform(-100, 100);
        const float angle = samples.uniform(-4, 4);
        negative2 += srdnoise2(x, y, angle, nullptr, nullptr) < 0;
        negative3 += srdnoise3(x, y, z, angle, nullptr, nullptr, nullptr) < 0;
    }
    EXPECT_GT(negative2, kPoints / 3);
    EXPECT_LT(negative2, kPoints * 2 / 3);
    EXPECT_GT(negative3, kPoints / 3);
    EXPECT_LT(negative3, kPoints * 2 / 3);
}

// Input no coordinate of a shading point has: a NaN position or a NaN or
// infinite angle gives NaN; an infinite coordinate puts every corner out of
// reach, so value and derivatives are 0; huge finite values stay finite.
TEST(Srdnoise, BadInputGivesDefinedResults) {
    enum Expect { kNaN, kZero, kFinite };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        float x, y, z, angle;
        Expect expect;
    };
    const Case cases[] = {
        {nan, 0.3f, 0.2f, 1.0f, kNaN},     {0.3f, -nan, 0.2f, 1.0f, kNaN},   {0.3f, 0.2f, 0.1f, nan, kNaN},
        {0.3f, 0.2f, 0.1f, inf, kNaN},     {0.3f, 0.2f, 0.1f, -inf, kNaN},   {inf, 0.3f, 0.2f, 1.0f, kZero},
        {0.3f, -inf, 0.2f, 1.0f, kZero},   {inf, -inf, inf, nan, kZero},     {0x1p31f, 0.3f, 0.2f, 1.0f, kFinite},
        {0.3f, -0x1p31f, 0.2f, 1.0f, kFinite}, {0x1p31f - 128, -0x1p31f + 128, 1e9f, 1.0f, kFinite},
        {big, -big, big, 1.0f, kFinite},   {1e20f, 3.0f, -1e20f, 1.0f, kFinite}, {0.3f, 0.2f, 0.1f, 1e30f, kFinite},
        {0.3f, 0.2f, 0.1f, -big, kFinite},
    };
    for (const Case& c : cases) {
        float d2[2], d3[3];
        const float n2 = srdnoise2(c.x, c.y, c.angle, &d2[0], &d2[1]);
        const float n3 = srdnoise3(c.x, c.y, c.z, c.angle, &d3[0], &d3[1], &d3[2]);
        const std::vector<float> results = {n2, d2[0], d2[1], n3, d3[0], d3[1], d3[2]};
        for (const float v : results) {
            switch (c.expect) {
                case kNaN: EXPECT_TRUE(std::isnan(v)) << c.x << " " << c.y << " " << c.z << " " << c.angle; break;
                case kZero: EXPECT_EQ(v, 0.0f) << c.x << " " << c.y << " " << c.z << " " << c.angle; break;
                case kFinite: EXPECT_TRUE(std::isfinite(v)) << c.x << " " << c.y << " " << c.z << " " << c.angle; break;
            }
        }
    }
}

}  // namespace
