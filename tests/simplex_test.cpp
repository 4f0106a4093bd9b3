#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "lattice/gradients.h"
#include "lattice/lattice_cell.h"
#include "lattice/perm.h"
#include "simplex/simplex_detail.h"
#include "simplex/simplex_noise.h"
#include "support/adaptor_family.h"
#include "support/compare.h"
#include "support/samples.h"

namespace {

using lattice::lattice_floor;
using lattice::perm;
using testing_support::same_bits;

// A second, plain implementation of the same arithmetic: one corner at a
// time, a branch for the falloff test, the three-dimensional walk as a tree
// of tests and the four-dimensional ranks counted from the strict
// comparisons instead of read from a table.
namespace reference {

float falloff4(float f) {
    f = f * f;
    return f * f;
}

float snoise2(float x, float y) {
    const float s = (x + y) * 0.366025403;
    const int i = lattice_floor(x + s), j = lattice_floor(y + s);
    const float t = (static_cast<double>(i) + j) * 0.211324865;
    const float X0 = i - t, Y0 = j - t;
    const float x0 = x - X0, y0 = y - Y0;
    const int i1 = x0 > y0 ? 1 : 0, j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - i1 + 0.211324865, y1 = y0 - j1 + 0.211324865;
    const float x2 = x0 - 1 + 0.42264973, y2 = y0 - 1 + 0.42264973;
    const int ii = i & 255, jj = j & 255;
    float n0 = 0, n1 = 0, n2 = 0;
    const float t0 = 0.5f - x0 * x0 - y0 * y0;
    if (!(t0 < 0)) n0 = lattice::grad2(perm[ii + perm[jj]], x0, y0) * falloff4(t0);
    const float t1 = 0.5f - x1 * x1 - y1 * y1;
    if (!(t1 < 0)) n1 = lattice::grad2(perm[ii + i1 + perm[jj + j1]], x1, y1) * falloff4(t1);
    const float t2 = 0.5f - x2 * x2 - y2 * y2;
    if (!(t2 < 0)) n2 = lattice::grad2(perm[ii + 1 + perm[jj + 1]], x2, y2) * falloff4(t2);
    return (n0 + n1 + n2) * 40.0f;
}

float snoise3(float x, float y, float z) {
    const float s = (x + y + z) * 0.333333333;
    const int i = lattice_floor(x + s), j = lattice_floor(y + s), k = lattice_floor(z + s);
    const float t = (static_cast<double>(i) + j + k) * 0.166666667;
    const float x0 = x - (i - t), y0 = y - (j - t), z0 = z - (k - t);
    int c1[3], c2[3];
    auto set = [](int (&c)[3], int a, int b, int d) { c[0] = a, c[1] = b, c[2] = d; };
    if (x0 >= y0) {
        if (y0 >= z0) set(c1, 1, 0, 0), set(c2, 1, 1, 0);
        else if (x0 >= z0) set(c1, 1, 0, 0), set(c2, 1, 0, 1);
        else set(c1, 0, 0, 1), set(c2, 1, 0, 1);
    } else {
        if (y0 < z0) set(c1, 0, 0, 1), set(c2, 0, 1, 1);
        else if (x0 < z0) set(c1, 0, 1, 0), set(c2, 0, 1, 1);
        else set(c1, 0, 1, 0), set(c2, 1, 1, 0);
    }
    const int corner[4][3] = {{0, 0, 0}, {c1[0], c1[1], c1[2]}, {c2[0], c2[1], c2[2]}, {1, 1, 1}};
    const double term[4] = {0, 0.166666667, 0.333333334, 0.500000001};
    float sum = 0;
    for (int m = 0; m < 4; ++m) {
        const int* e = corner[m];
        const float dx = m == 0 ? x0 : static_cast<float>(x0 - e[0] + term[m]);
        const float dy = m == 0 ? y0 : static_cast<float>(y0 - e[1] + term[m]);
        const float dz = m == 0 ? z0 : static_cast<float>(z0 - e[2] + term[m]);
        const float f = 0.6f - dx * dx - dy * dy - dz * dz;
        float n = 0;
        if (!(f < 0)) {
            const int h = perm[(i & 255) + e[0] + perm[(j & 255) + e[1] + perm[(k & 255) + e[2]]]];
            n = lattice::grad3(h, dx, dy, dz) * falloff4(f);
        }
        sum = m == 0 ? n : sum + n;
    }
    return sum * 32.0f;
}

float snoise4(float x, float y, float z, float w) {
    const float s = (x + y + z + w) * 0.309016994;
    const int cell[4] = {lattice_floor(x + s), lattice_floor(y + s), lattice_floor(z + s), lattice_floor(w + s)};
    const float t = (static_cast<double>(cell[0]) + cell[1] + cell[2] + cell[3]) * 0.138196601;
    const float p[4] = {x, y, z, w};
    float o[4];
    for (int a = 0; a < 4; ++a) o[a] = p[a] - (cell[a] - t);
    // Of a pair, the earlier axis ranks higher only when its offset is strictly larger.
    int rank[4] = {0, 0, 0, 0};
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) ++rank[o[a] > o[b] ? a : b];
    }
    const double term[5] = {0, 0.138196601, 0.276393202, 0.414589803, 0.552786404};
    float sum = 0;
    for (int m = 0; m < 5; ++m) {
        int e[4];
        float d[4];
        for (int a = 0; a < 4; ++a) {
            e[a] = rank[a] >= 4 - m ? 1 : 0;
            d[a] = m == 0 ? o[a] : static_cast<float>(o[a] - e[a] + term[m]);
        }
        const float f = 0.6f - d[0] * d[0] - d[1] * d[1] - d[2] * d[2] - d[3] * d[3];
        float n = 0;
        if (!(f < 0)) {
            const int h = perm[(cell[0] & 255) + e[0] +
                               perm[(cell[1] & 255) + e[1] + perm[(cell[2] & 255) + e[2] + perm[(cell[3] & 255) + e[3]]]]];
            n = lattice::grad4(h, d[0], d[1], d[2], d[3]) * falloff4(f);
        }
        sum = m == 0 ? n : sum + n;
    }
    return sum * 27.0f;
}

}  // namespace reference

constexpr testing_support::NoiseSet snoise =
    testing_support::noise_set<simplex::snoise1, simplex::snoise2, simplex::snoise3, simplex::snoise4>;
// One dimension has no plain counterpart: its stated values are checked exactly.
constexpr testing_support::NoiseSet reference_snoise =
    testing_support::noise_set<simplex::snoise1, reference::snoise2, reference::snoise3, reference::snoise4>;

// The corners 0..N that a rank vector walks through.
template <size_t N>
std::vector<std::array<int, N>> walk(const std::array<int, N>& rank) {
    std::vector<std::array<int, N>> corners;
    for (int m = 0; m <= static_cast<int>(N); ++m) {
        std::array<int, N> c{};
        for (size_t a = 0; a < N; ++a) c[a] = rank[a] >= static_cast<int>(N) - m;
        corners.push_back(c);
    }
    return corners;
}

TEST(Snoise1, StatedValues) {
    // perm[0] = 151 and perm[1] = 160 select gradients +8 and +1, perm[255] =
    // 180 gradient +5; both falloffs are (1 - 0.25)^4.
    const float falloff = 0.75f * 0.75f * 0.75f * 0.75f;
    EXPECT_EQ(simplex::snoise1(0.5f), (8 * 0.5f + 1 * -0.5f) * falloff * 0.25f);
    EXPECT_EQ(simplex::snoise1(-0.5f), (5 * 0.5f + 8 * -0.5f) * falloff * 0.25f);
    for (const float k : {0.0f, -0.0f, 1.0f, 7.0f, -1.0f, -2.0f, 255.0f, -256.0f, 1e6f, -16777218.0f, -0x1p31f + 128}) {
        EXPECT_EQ(simplex::snoise1(k), 0.0f) << k;
    }
}

TEST(Snoise1, RepeatsEvery256Cells) {
    testing_support::Samples samples(11);
    EXPECT_EQ(simplex::snoise1(0.5f), simplex::snoise1(256.5f));
    for (int i = 0; i < 2000; ++i) {
        // Quarter steps stay exact in single after a shift of 256.
        const float x = std::round(samples.uniform(-1000.0f, 1000.0f) * 4.0f) / 4.0f;
        EXPECT_EQ(simplex::snoise1(x), simplex::snoise1(x + 256.0f)) << x;
    }
}

TEST(Traversal, EqualOffsetsFollowEachDimensionsTieRule) {
    using C2 = std::array<int, 2>;
    using C3 = std::array<int, 3>;
    using C4 = std::array<int, 4>;
    EXPECT_EQ(walk(simplex::ranks2(0.3f, 0.3f)), (std::vector<C2>{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(walk(simplex::ranks3(0.3f, 0.3f, 0.3f)), (std::vector<C3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
    EXPECT_EQ(simplex::ranks4(0.3f, 0.3f, 0.3f, 0.3f), (C4{0, 1, 2, 3}));
    EXPECT_EQ(walk(simplex::ranks4(0.3f, 0.3f, 0.3f, 0.3f)),
              (std::vector<C4>{{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}));
    // One pair tied, the rest apart: x and y in two and four dimensions, x
    // and z in three.
    EXPECT_EQ(simplex::ranks4(0.3f, 0.3f, 0.1f, 0.2f), (C4{2, 3, 0, 1}));
    EXPECT_EQ(simplex::ranks3(0.3f, 0.1f, 0.3f), (std::array<int, 3>{2, 0, 1}));
}

TEST(Traversal, TwoAndThreeDimensionalWalks) {
    EXPECT_EQ(simplex::ranks2(0.5f, 0.3f), (std::array<int, 2>{1, 0}));
    EXPECT_EQ(simplex::ranks2(0.3f, 0.5f), (std::array<int, 2>{0, 1}));
    const struct {
        float x0, y0, z0;
        std::array<int, 3> corner1, corner2;
    } cases[] = {
        {0.5f, 0.3f, 0.1f, {1, 0, 0}, {1, 1, 0}}, {0.5f, 0.1f, 0.3f, {1, 0, 0}, {1, 0, 1}},
        {0.3f, 0.1f, 0.5f, {0, 0, 1}, {1, 0, 1}}, {0.1f, 0.3f, 0.5f, {0, 0, 1}, {0, 1, 1}},
        {0.1f, 0.5f, 0.3f, {0, 1, 0}, {0, 1, 1}}, {0.3f, 0.5f, 0.1f, {0, 1, 0}, {1, 1, 0}},
        // Ties: the earlier axis is stepped first.
        {0.3f, 0.3f, 0.1f, {1, 0, 0}, {1, 1, 0}}, {0.3f, 0.3f, 0.5f, {0, 0, 1}, {1, 0, 1}},
        {0.3f, 0.1f, 0.3f, {1, 0, 0}, {1, 0, 1}}, {0.1f, 0.3f, 0.3f, {0, 1, 0}, {0, 1, 1}},
        {0.5f, 0.3f, 0.3f, {1, 0, 0}, {1, 1, 0}}, {0.3f, 0.5f, 0.5f, {0, 1, 0}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto corners = walk(simplex::ranks3(c.x0, c.y0, c.z0));
        EXPECT_EQ(corners[1], c.corner1) << c.x0 << " " << c.y0 << " " << c.z0;
        EXPECT_EQ(corners[2], c.corner2) << c.x0 << " " << c.y0 << " " << c.z0;
    }
}

// Every ordering of four distinct offsets selects the row holding its ranks;
// the rows no ordering selects are all zero.
TEST(Traversal, RankTableRows) {
    std::array<int, 4> order = {0, 1, 2, 3};
    std::set<int> reached;
    do {
        std::array<float, 4> o;
        for (int a = 0; a < 4; ++a) o[a] = 0.1f * static_cast<float>(order[a] + 1);
        const int code = 32 * (o[0] > o[1]) + 16 * (o[0] > o[2]) + 8 * (o[1] > o[2]) + 4 * (o[0] > o[3]) +
                         2 * (o[1] > o[3]) + (o[2] > o[3]);
        EXPECT_EQ(simplex::rank_row(code), order) << code;
        EXPECT_EQ(simplex::ranks4(o[0], o[1], o[2], o[3]), order) << code;
        reached.insert(code);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(reached, (std::set<int>{0, 1, 3, 7, 8, 10, 11, 15, 24, 26, 30, 31, 32, 33, 37, 39, 48, 52, 53, 55, 56,
                                      60, 62, 63}));
    for (int code = 0; code < 64; ++code) {
        if (!reached.count(code)) {
            EXPECT_EQ(simplex::rank_row(code), (std::array<int, 4>{0, 0, 0, 0})) << code;
        }
    }
}

// On a tie the noise takes the value of the simplex its tie rule picks: the
// one on the side where the axis stepped first is slightly larger. The two
// simplices that share the face differ in one corner, which still lies inside
// the falloff radius in three and four dimensions, so the other side's value
// is noticeably different at many points.
TEST(Traversal, TiesTakeTheValueOfTheSideTheirRuleSteps) {
    constexpr float kNudge = 0x1p-18f;  // a few units in the last place below 8
    constexpr float kSmooth = 1e-4f;    // change of the noise over the nudge
    struct Tie {
        const char* name;
        int dim, first, second;  // first is stepped before second when they tie
    };
    const Tie ties[] = {{"3-D x=y", 3, 0, 1}, {"3-D y=z", 3, 1, 2}, {"3-D x=z", 3, 0, 2},
                        {"4-D x=y", 4, 1, 0}, {"4-D z=w", 4, 3, 2}, {"4-D y=w", 4, 3, 1}};
    testing_support::Samples samples(12);
    for (const Tie& tie : ties) {
        float largest_jump = 0;
        for (int i = 0; i < 3000; ++i) {
            std::vector<float> c(tie.dim);
            for (float& v : c) v = samples.uniform(-8.0f, 8.0f);
            c[tie.second] = c[tie.first];
            std::vector<float> own = c, other = c;
            own[tie.first] += kNudge;
            other[tie.second] += kNudge;
            const float at_tie = snoise(c);
            EXPECT_NEAR(at_tie, snoise(own), kSmooth) << tie.name << " at " << c[0] << " " << c[1] << " " << c[2];
            largest_jump = std::max(largest_jump, std::fabs(at_tie - snoise(other)));
        }
        EXPECT_GT(largest_jump, 10 * kSmooth) << tie.name;
    }
}

// The plain implementation gives the same bits on points of every kind: ties,
// integers, negative cells, values a step from a cell boundary, large
// magnitudes and special values.
TEST(Snoise, MatchesPlainImplementation) {
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(13);
    for (int dim = 2; dim <= 4; ++dim) {
        int mismatches = 0;
        for (int i = 0; i < 300000; ++i) {
            std::vector<float> c = samples.coordinates(dim);
            if (i % 64 == 0) c[samples.next_bits() % dim] = specials[samples.next_bits() % specials.size()];
            const float got = snoise(c), want = reference_snoise(c);
            if (!same_bits(got, want) && mismatches++ < 5) {
                ADD_FAILURE() << "snoise" << dim << " at " << c[0] << " " << c[1] << " " << c.back() << ": " << got
                              << ", plain " << want;
            }
        }
        EXPECT_EQ(mismatches, 0) << "snoise" << dim;
    }
}

// Cells near the 32-bit limits, whose sum needs more than 32 bits: the
// sanitizer build traps on a sum that overflows.
TEST(Snoise, CellSumsBeyond32Bits) {
    for (const float sign : {1.0f, -1.0f}) {
        const std::vector<std::vector<float>> points = {
            {sign * 1.2e9f, sign * 1.2e9f},
            {sign * 1e9f, sign * 1e9f, sign * 1e9f},
            {sign * 9e8f, sign * 9e8f, sign * 9e8f, sign * 9e8f},
            {sign * 9e8f, sign * 9e8f, sign * 9e8f, sign * 9e8f + 0.5f},
        };
        for (const auto& p : points) {
            EXPECT_TRUE(std::isfinite(snoise(p))) << p.size() << " " << p[0];
            EXPECT_TRUE(same_bits(snoise(p), reference_snoise(p))) << p.size() << " " << p[0];
        }
    }
}

// A corner outside the falloff radius adds +0 whatever its gradient: with an
// infinite or overflowing coordinate every corner's offset on that axis is
// infinite, the gradients infinite or NaN, and the noise exactly +0.
TEST(Snoise, CornersOutsideTheFalloffAddNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float far[] = {inf, -inf, 1e20f, -1e20f, std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest()};
    testing_support::Samples samples(14);
    for (int dim = 2; dim <= 4; ++dim) {
        for (int position = 0; position < dim; ++position) {
            for (const float v : far) {
                std::vector<float> c = samples.coordinates(dim);
                c[position] = v;
                EXPECT_TRUE(same_bits(snoise(c), 0.0f)) << dim << " " << position << " " << v << ": " << snoise(c);
                std::fill(c.begin(), c.end(), v);
                EXPECT_TRUE(same_bits(snoise(c), 0.0f)) << dim << " all " << v << ": " << snoise(c);
            }
        }
    }
    // In one dimension such a coordinate lies on a lattice point.
    for (const float v : far) EXPECT_EQ(simplex::snoise1(v), 0.0f) << v;
}

// NaN anywhere gives NaN in every dimension; every other special value gives
// a finite result.
TEST(Snoise, SpecialValuesInAnyPosition) {
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(15);
    for (int dim = 1; dim <= 4; ++dim) {
        for (int position = 0; position < dim; ++position) {
            for (const float s : specials) {
                for (const float other : {samples.coordinate(), specials[samples.next_bits() % specials.size()]}) {
                    std::vector<float> c(dim, other);
                    c[position] = s;
                    const bool any_nan = std::any_of(c.begin(), c.end(), [](float v) { return std::isnan(v); });
                    const float v = snoise(c);
                    if (any_nan) {
                        EXPECT_TRUE(std::isnan(v)) << dim << " " << position << " " << s << " " << other;
                    } else {
                        EXPECT_TRUE(std::isfinite(v)) << dim << " " << position << " " << s << " " << other;
                    }
                }
            }
        }
    }
}

}  // namespace
