/*
 * Checks the gradient noises from the bottom up: the permutation table, the split of a coordinate
 * into cell and offset, the gradients, then the noises built from them. The central tool is
 * formula_noise, a corner-by-corner reference that uses perm, lattice_cell and the scalar
 * gradients itself, so a mistake in those would show in their own tables and not in the
 * comparison. Four-lane versions are held to the one-at-a-time ones bit for bit. The remaining
 * tests pin worked values, repetition, zeros at lattice points and results for non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "lattice/gradients.h"
#include "lattice/lattice_cell.h"
#include "lattice/noise.h"
#include "lattice/perm.h"
#include "support/compare.h"
#include "support/samples.h"

namespace {

using namespace lattice;

// A hash step indexes perm with a cell plus the previous hash, each at most 255, so the index
// reaches 510. The second copy spares a wrap there, which works only while both halves agree.
TEST(Perm, IsAPermutationStoredTwice) {
    std::set<int> values(perm, perm + 256);
    EXPECT_EQ(values.size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(perm[i + 256], perm[i]) << i;
    EXPECT_EQ(perm[0], 151);
    EXPECT_EQ(perm[1], 160);
    EXPECT_EQ(perm[255], 180);
    EXPECT_EQ(perm[511], 180);
}

// A positive coordinate truncates to its cell; zero and negative ones take the cell below the
// truncated value. So 5 is cell 5 with offset 0, but -2 is cell -3 with offset 1, and -2.25 is
// cell -3 with offset 0.75. Outside the range of a 32-bit cell the result is that of a lattice
// point: cell 0 with offset 0, or cell -1 with offset 1.
TEST(LatticeCell, FloorsAndOffsets) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float c;
        int index;
        float offset;
    } cases[] = {
        {0.7f, 0, 0.7f},      {5.0f, 5, 0.0f},         {0.0f, -1, 1.0f},         {-0.0f, -1, 1.0f},
        {-2.0f, -3, 1.0f},    {-0.5f, -1, 0.5f},       {-1e-30f, -1, 1.0f},      {-2.25f, -3, 0.75f},
        {0x1p31f - 128.0f, 2147483520, 0.0f},          {-0x1p31f + 128.0f, -2147483521, 1.0f},
        {-16777218.0f, -16777219, 1.0f},  // cells below -2^24 have no single of their own
        {0x1p31f, 0, 0.0f},   {-0x1p31f, -1, 1.0f},    {1e30f, 0, 0.0f},         {inf, 0, 0.0f},
        {-inf, -1, 1.0f},
    };
    for (const auto& c : cases) {
        const Cell cell = lattice_cell(c.c);
        EXPECT_EQ(cell.index, c.index) << c.c;
        EXPECT_EQ(cell.offset, c.offset) << c.c;
    }
    // For NaN the offset alone is pinned: it must stay NaN to carry through to the noise.
    EXPECT_TRUE(std::isnan(lattice_cell(std::nanf("")).offset));
}

TEST(Gradients, SelectByLowHashBits) {
    const float x = 0.375f, y = -1.25f, z = 2.5f, t = 0.0625f;
    // The low three bits give a magnitude of 1 to 8 and bit 3 the sign: 15 means 7 + 1 = 8 with
    // the sign set, so -8x. 255 ends in the same four bits and gives the same.
    for (const auto& [hash, expected] : {std::pair{0, x}, {7, 8 * x}, {8, -x}, {15, -8 * x}, {16, x}, {255, -8 * x}}) {
        EXPECT_EQ(grad1(hash, x), expected) << hash;
    }
    const float g2[8][2] = {{1, 2}, {-1, 2}, {1, -2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
    for (int h = 0; h < 16; ++h) {
        EXPECT_EQ(grad2(h, x, y), g2[h & 7][0] * x + g2[h & 7][1] * y) << h;
    }
    EXPECT_EQ(grad2(4, 1, 0), 2.0f);

    // Twelve directions do not fill sixteen places, so entries 12 to 15 repeat entries 0, 9, 1 and
    // 11.
    const float g3[16][3] = {{1, 1, 0},  {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                             {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                             {1, 1, 0},  {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};
    for (int h = 0; h < 32; ++h) {
        const float* g = g3[h & 15];
        EXPECT_EQ(grad3(h, x, y, z), g[0] * x + g[1] * y + g[2] * z) << h;
    }
    for (int h = 0; h < 64; ++h) {
        // Bits 0 to 2 are the signs of the three picked components in order, and k / 8 decides
        // which one is left out. For k = 10, 3 - 1 = 2 drops z and bit 1 negates the second pick:
        // x - y + t.
        const int k = h & 31;
        const float s0 = k & 1 ? -1.0f : 1.0f, s1 = k & 2 ? -1.0f : 1.0f, s2 = k & 4 ? -1.0f : 1.0f;
        // The zero component is t, z, y, x for k in 0..7, 8..15, 16..23, 24..31.
        const float v[4] = {x, y, z, t};
        float picked[3];
        for (int a = 0, n = 0; a < 4; ++a) {
            if (a != 3 - k / 8) picked[n++] = v[a];
        }
        // The parentheses fix the order of the additions; another order could round differently
        // and break the exact comparison.
        EXPECT_EQ(grad4(h, x, y, z, t), (s0 * picked[0] + s1 * picked[1]) + s2 * picked[2]) << h;
    }
}

// Coordinates for comparing a noise with its formula: every kind the samples
// make, and now and then a value no ordinary input has.
std::vector<float> mixed_coordinates(testing_support::Samples& samples, int n, int i) {
    static const std::vector<float> specials = testing_support::special_values();
    std::vector<float> c = samples.coordinates(n);
    if (i % 8 == 0) c[samples.next_bits() % n] = specials[samples.next_bits() % specials.size()];
    return c;
}

TEST(LatticeCell, LanesAgreeWithOneAtATime) {
    testing_support::Samples samples(4);
    std::vector<float> values = testing_support::special_values();
    for (const float c : {-16777216.0f, -16777217.0f, -16777218.0f, -3e7f, 16777218.0f, -1e-30f, 1e-30f}) {
        values.push_back(c);
    }
    for (int i = 0; i < 4000; ++i) values.push_back(samples.coordinate());
    // The window moves by one value, not four, so a value passes through lanes 3, 2, 1 and 0 in
    // turn, except near the ends of the list.
    for (size_t i = 0; i + 4 <= values.size(); ++i) {
        const Floats4 c = {values[i], values[i + 1], values[i + 2], values[i + 3]};
        const Cells4 lanes = lattice_cells(c), wrapped = wrapped_lattice_cells(c);
        for (int k = 0; k < 4; ++k) {
            const Cell one = lattice_cell(values[i + k]);
            EXPECT_EQ(lanes.index[k], one.index) << values[i + k];
            EXPECT_TRUE(testing_support::same_bits(lanes.offset[k], one.offset)) << values[i + k];
            EXPECT_EQ(wrapped.index[k], one.index & 255) << values[i + k];
            EXPECT_TRUE(testing_support::same_bits(wrapped.offset[k], one.offset)) << values[i + k];
        }
    }
}

TEST(Gradients, LanesAgreeWithOneAtATime) {
    const Floats4 x = {0.375f, -1.0f, 0.0f, 1.0f}, y = {-0.75f, 0.25f, 1.0f, -0.0f};
    const Floats4 z = {0.5f, -0.125f, 0.9f, 0.0f}, t = {-0.625f, 0.0f, -1.0f, 0.3f};
    for (int h = 0; h < 256; ++h) {
        // The bits above a hash's low byte are ignored: a spread byte repeats it.
        const std::uint32_t spread = static_cast<std::uint32_t>((h + 100) & 255) * 0x01010101u;
        // The bit cast is needed because a byte of 128 or more makes the spread value too large
        // for int32_t: h = 100 gives byte 200 and 0xc8c8c8c8, a negative hash.
        const Ints4 hash = {h, (h + 1) & 255, (h + 7) & 255, __builtin_bit_cast(std::int32_t, spread)};
        const Floats4 g2 = grad2(hash, x, y), g3 = grad3(hash, x, y, z), g4 = grad4(hash, x, y, z, t);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(testing_support::same_bits(g2[k], grad2(hash[k], x[k], y[k]))) << hash[k];
            EXPECT_TRUE(testing_support::same_bits(g3[k], grad3(hash[k], x[k], y[k], z[k]))) << hash[k];
            EXPECT_TRUE(testing_support::same_bits(g4[k], grad4(hash[k], x[k], y[k], z[k], t[k]))) << hash[k];
        }
    }
}

// The lanes form u + 2v in single precision, the one-at-a-time grad2 in
// double: the same bits for offsets of any magnitude below 2^127, the largest
// a noise takes the gradient of.
TEST(Gradients, Grad2LanesRoundLikeTheDoubleSum) {
    testing_support::Samples samples(16);
    int mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        Floats4 x, y;
        Ints4 hash;
        for (int k = 0; k < 4; ++k) {
            // Any sign and exponent below 2^127, any fraction bits.
            const auto bits = [&] {
                // The low half gives sign and fraction; the high half modulo 254 gives a biased
                // exponent of 0 to 253. That lets in zeros and denormals and keeps out infinity
                // and NaN, whose exponent is 255.
                const std::uint64_t b = samples.next_bits();
                return static_cast<std::uint32_t>((b & 0x807fffffu) | ((b >> 32) % 254 << 23));
            };
            x[k] = __builtin_bit_cast(float, bits());
            y[k] = __builtin_bit_cast(float, bits());
            hash[k] = static_cast<int>(samples.next_bits() & 255);
        }
        const Floats4 g = grad2(hash, x, y);
        for (int k = 0; k < 4; ++k) mismatches += !testing_support::same_bits(g[k], grad2(hash[k], x[k], y[k]));
    }
    EXPECT_EQ(mismatches, 0);
}

// Classic gradient noise as its formula reads, corner by corner: each cell
// wrapped by its axis's period (0 for none) and to eight bits, the hash
// nesting the coordinates with the last innermost, the corners blended along
// the last coordinate first and along x last.
float formula_noise(const std::vector<float>& c, const std::vector<int>& periods) {
    const int n = static_cast<int>(c.size());
    // Supports one to four axes. Unused axes keep cell and offset at 0, so the pointers that
    // corner forms to them stay valid.
    int cell[4][2] = {};
    float offset[4][2] = {}, weight[4] = {};
    for (int a = 0; a < n; ++a) {
        const Cell floor = lattice_cell(c[a]);
        const int p = periods[a];
        offset[a][0] = floor.offset;
        offset[a][1] = offset[a][0] - 1;
        // The step to the upper corner comes before the remainder, so the tile closes: cell 3 with
        // period 4 gives (3 + 1) % 4 = 0. The remainder keeps a negative sign, so cell -1 stays -1
        // and the mask makes it 255.
        cell[a][1] = (p > 0 ? (floor.index + 1) % p : floor.index + 1) & 255;
        cell[a][0] = (p > 0 ? floor.index % p : floor.index) & 255;
        const float f = offset[a][0];
        // The fade 6f^5 - 15f^4 + 10f^3 is 0 at 0, 0.5 at 0.5 and 1 at 1. Results are compared by
        // bits, so the order of operations matters as well.
        weight[a] = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    }
    auto corner = [&](const int* side) {
        int hash = 0;
        // Runs from the last axis to x, which makes x the outermost lookup. Cells and table values
        // are at most 255, so the index stays within the doubled table.
        for (int a = n - 1; a >= 0; --a) hash = perm[cell[a][side[a]] + hash];
        const float* o[4] = {&offset[0][side[0]], &offset[1][side[1]], &offset[2][side[2]], &offset[3][side[3]]};
        switch (n) {
            case 1: return grad1(hash, *o[0]);
            case 2: return grad2(hash, *o[0], *o[1]);
            case 3: return grad3(hash, *o[0], *o[1], *o[2]);
            default: return grad4(hash, *o[0], *o[1], *o[2], *o[3]);
        }
    };
    int side[4] = {0, 0, 0, 0};
    // The blend of all corners that share the sides chosen for axes 0..a-1.
    auto blend = [&](auto& self, int a) -> float {
        if (a == n || a == 4) return corner(side);
        // Sets this axis's side and lets the recursion choose the deeper ones; at a == n the
        // choice names one corner. For n = 2 the order is (0,0), (0,1), (1,0), (1,1), so the last
        // axis is blended first.
        side[a] = 0;
        const float low = self(self, a + 1);
        side[a] = 1;
        const float high = self(self, a + 1);
        // Blending as (1 - w) * low + w * high would be equal in exact arithmetic but could round
        // differently.
        return low + weight[a] * (high - low);
    };
    const float scale[] = {0.188f, 0.507f, 0.936f, 0.87f};
    return scale[n - 1] * blend(blend, 0);
}

float plain_noise(const std::vector<float>& c) {
    switch (c.size()) {
        case 1: return noise1(c[0]);
        case 2: return noise2(c[0], c[1]);
        case 3: return noise3(c[0], c[1], c[2]);
        default: return noise4(c[0], c[1], c[2], c[3]);
    }
}

float periodic_noise(const std::vector<float>& c, const std::vector<int>& p) {
    switch (c.size()) {
        case 1: return pnoise1(c[0], p[0]);
        case 2: return pnoise2(c[0], c[1], p[0], p[1]);
        case 3: return pnoise3(c[0], c[1], c[2], p[0], p[1], p[2]);
        default: return pnoise4(c[0], c[1], c[2], c[3], p[0], p[1], p[2], p[3]);
    }
}

// The noises evaluate several corners at once; they must still give the
// formula's bits, corner for corner and blend for blend.
TEST(Noise, MatchesTheFormulaBitForBit) {
    testing_support::Samples samples(5);
    for (int n = 1; n <= 4; ++n) {
        // Period 0 fails the p > 0 test in formula_noise and leaves just the eight-bit mask.
        const std::vector<int> no_period(4, 0);
        for (int i = 0; i < 20000; ++i) {
            const std::vector<float> c = mixed_coordinates(samples, n, i);
            const float expected = formula_noise(c, no_period);
            ASSERT_TRUE(testing_support::same_bits(plain_noise(c), expected))
                << "noise" << n << " at " << c[0] << ", " << c.back() << ": " << plain_noise(c) << " vs " << expected;
        }
    }
}

// The entry points' noises fold the remap into their last step.
TEST(Noise, UnitFormIsTheRemappedNoiseBitForBit) {
    testing_support::Samples samples(7);
    const auto remapped = [](float n) { return (n + 1) * 0.5f; };
    for (int i = 0; i < 20000; ++i) {
        // Now and then a lattice point but for one denormal coordinate, where
        // the scaled blend falls below 2^-125.
        std::vector<float> c = mixed_coordinates(samples, 4, i);
        if (i % 8 == 4) {
            for (float& a : c) a = static_cast<float>(static_cast<int>(samples.next_bits() % 7) - 3);
            c[samples.next_bits() % 4] = i % 16 == 4 ? 1e-39f : 3e-42f;
        }
        const float x = c[0], y = c[1], z = c[2], w = c[3];
        ASSERT_TRUE(testing_support::same_bits(unit_noise1(x), remapped(noise1(x)))) << x;
        ASSERT_TRUE(testing_support::same_bits(unit_noise2(x, y), remapped(noise2(x, y)))) << x << " " << y;
        ASSERT_TRUE(testing_support::same_bits(unit_noise3(x, y, z), remapped(noise3(x, y, z))))
            << x << " " << y << " " << z;
        ASSERT_TRUE(testing_support::same_bits(unit_noise4(x, y, z, w), remapped(noise4(x, y, z, w))))
            << x << " " << y << " " << z << " " << w;
    }
}

TEST(PeriodicNoise, MatchesTheFormulaBitForBit) {
    testing_support::Samples samples(6);
    for (int n = 1; n <= 4; ++n) {
        for (int i = 0; i < 20000; ++i) {
            const std::vector<float> c = mixed_coordinates(samples, n, i);
            std::vector<int> p(4);
            // Periods of 1 to 600 lie on both sides of 256, so the remainder and the eight-bit
            // mask both get to change cells.
            for (int& period : p) period = 1 + static_cast<int>(samples.next_bits() % 600);
            const float expected = formula_noise(c, p);
            ASSERT_TRUE(testing_support::same_bits(periodic_noise(c, p), expected))
                << "pnoise" << n << " at " << c[0] << " period " << p[0] << ": " << periodic_noise(c, p) << " vs "
                << expected;
        }
    }
}

TEST(Noise, StatedValues) {
    // Cell 0 hashes to 151, whose low bits 7 give gradient 8 and a corner value of 8 * 0.5 = 4.
    // Cell 1 hashes to 160, gradient 1, value -0.5. The fade at 0.5 is 0.5, so the blend is 1.75.
    EXPECT_EQ(noise1(0.5f), 0.188f * 1.75f);
    // Cell -1 wraps to 255 and hashes to 180, gradient 5, value 2.5; cell 0 gives 8 * -0.5 = -4.
    // Their middle is -0.75.
    EXPECT_EQ(noise1(-0.5f), 0.188f * -0.75f);
    EXPECT_EQ(noise2(0.5f, 0.5f), 0.0f);
    EXPECT_EQ(noise3(0.5f, 0.5f, 0.5f), 0.936f * 0.25f);
    EXPECT_EQ(noise4(0.5f, 0.5f, 0.5f, 0.5f), 0.87f * 0.375f);
}

TEST(Noise, ZeroAtEveryLatticePoint) {
    // Lattice points are met from both sides: 5 has offset 0 and weight 0, leaving the lower
    // corner, while -2 has offset 1 and weight 1, leaving the upper one. The offset at the
    // remaining corner is 0 either way.
    for (const float a : {0.0f, -0.0f, 5.0f, -2.0f, 255.0f, -256.0f, 1000.0f}) {
        for (const float b : {0.0f, 3.0f, -7.0f}) {
            EXPECT_EQ(noise1(a), 0.0f) << a;
            EXPECT_EQ(noise2(a, b), 0.0f) << a << " " << b;
            EXPECT_EQ(noise3(b, a, b), 0.0f) << a << " " << b;
            EXPECT_EQ(noise4(a, b, a, b), 0.0f) << a << " " << b;
        }
    }
}

TEST(Noise, RepeatsEvery256Cells) {
    testing_support::Samples samples(1);
    for (int i = 0; i < 2000; ++i) {
        // Quarter steps stay exact in single after a shift of 256.
        auto c = [&] { return std::round(samples.uniform(-1000.0f, 1000.0f) * 4.0f) / 4.0f; };
        // A shift may cross zero, where a lattice point changes cells: -100 is cell -101 with
        // offset 1, but 156 is cell 156 with offset 0. Both rest on the corner -100 & 255 = 156,
        // so the values agree.
        const float x = c(), y = c(), z = c(), w = c();
        EXPECT_EQ(noise1(x), noise1(x + 256.0f)) << x;
        EXPECT_EQ(noise2(x, y), noise2(x, y - 256.0f)) << x << " " << y;
        EXPECT_EQ(noise3(x, y, z), noise3(x + 256.0f, y, z + 512.0f)) << x << " " << y << " " << z;
        EXPECT_EQ(noise4(x, y, z, w), noise4(x, y + 256.0f, z, w - 256.0f)) << x << " " << y << " " << z;
    }
}

TEST(Noise, NonFiniteAndHugeInputsAreDefined) {
    for (const float s : testing_support::special_values()) {
        const float values[] = {noise1(s), noise2(s, 0.3f), noise3(0.3f, s, 0.6f), noise4(0.3f, 0.6f, 0.1f, s)};
        for (const float v : values) {
            if (std::isnan(s)) {
                EXPECT_TRUE(std::isnan(v)) << s;
            } else {
                EXPECT_TRUE(std::isfinite(v)) << s;
                EXPECT_LE(std::fabs(v), 2.0f) << s;
            }
        }
    }
    // Beyond the 32-bit cells a coordinate sits on a lattice plane.
    EXPECT_EQ(noise3(1e20f, -1e20f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(PeriodicNoise, StatedCases) {
    EXPECT_EQ(pnoise1(0.5f, 4), pnoise1(4.5f, 4));
    EXPECT_EQ(pnoise1(0.5f, 4), noise1(0.5f));
    // Negative tiles do repeat among themselves: cells -4 and -8 both leave remainder 0, and their
    // upper corners -3 and -7 both leave -3, masked to 253.
    EXPECT_EQ(pnoise1(-3.5f, 4), pnoise1(-7.5f, 4));
    // Cells -1 and 3 wrap to 255 and 3: the negative tile does not continue the positive one.
    EXPECT_NE(pnoise1(-0.5f, 4), pnoise1(3.5f, 4));
    EXPECT_EQ(pnoise2(1.25f, 2.5f, 3, 5), pnoise2(4.25f, 7.5f, 3, 5));
    EXPECT_EQ(pnoise3(0.25f, 0.5f, 0.75f, 2, 3, 4), pnoise3(2.25f, 3.5f, 4.75f, 2, 3, 4));
    EXPECT_EQ(pnoise4(0.25f, 0.5f, 0.75f, 0.125f, 2, 3, 4, 5), pnoise4(2.25f, 3.5f, 4.75f, 5.125f, 2, 3, 4, 5));
    // Beyond 256 the 8-bit mask still applies within a period.
    EXPECT_EQ(pnoise1(0.5f, 300), pnoise1(256.5f, 300));
    EXPECT_EQ(pnoise1(0.5f, 300), pnoise1(300.5f, 300));
    EXPECT_EQ(pnoise3(2.0f, -3.0f, 7.0f, 3, 5, 7), 0.0f);
}

// Period 1 hashes every cell as perm[0] = 151, gradient +8, so the noise is
// 0.188 * 8 * (f0 - fade(f0)) up to single rounding, and 0 at f0 = 0.5.
TEST(PeriodicNoise, PeriodOneClosedForm) {
    for (float x = -3.0f; x <= 3.0f; x += 0.0625f) {
        // At an integer f0 is 0 here, while lattice_cell gives offset 1 for zero and negative
        // ones. The closed form is 0 for either, so the two still agree.
        const float f0 = x - std::floor(x);
        const float fade = f0 * f0 * f0 * (f0 * (f0 * 6 - 15) + 10);
        EXPECT_NEAR(pnoise1(x, 1), 0.188f * 8 * (f0 - fade), 1e-6f) << x;
    }
    EXPECT_EQ(pnoise1(0.5f, 1), 0.0f);
    EXPECT_EQ(pnoise1(-7.5f, 1), 0.0f);
}

// Periods that are multiples of 256 give the plain noise everywhere, and a
// period below 1, which has no tile, wraps every 256 cells like it too.
TEST(PeriodicNoise, PlainWrapPeriodsMatchPlainNoise) {
    testing_support::Samples samples(7);
    // A remainder by a multiple of 256 changes a cell by a multiple of 256, which the mask
    // removes. A period of 600 would not do: cell 600 becomes 0 instead of 600 & 255 = 88. Periods
    // below 1 skip the remainder.
    for (const int p : {256, 512, 768, 0, -1, -256, std::numeric_limits<int>::min()}) {
        for (int i = 0; i < 300; ++i) {
            const std::vector<float> c = samples.coordinates(4);
            EXPECT_EQ(pnoise1(c[0], p), noise1(c[0])) << p;
            EXPECT_EQ(pnoise2(c[0], c[1], p, p), noise2(c[0], c[1])) << p;
            EXPECT_EQ(pnoise3(c[0], c[1], c[2], p, 256, p), noise3(c[0], c[1], c[2])) << p;
            EXPECT_EQ(pnoise4(c[0], c[1], c[2], c[3], p, p, 256, p), noise4(c[0], c[1], c[2], c[3])) << p;
        }
    }
}

// Moving a non-negative coordinate by whole periods leaves the value alone.
TEST(PeriodicNoise, RepeatsEveryPeriodOverNonNegativeCells) {
    testing_support::Samples samples(8);
    // Eighths stay exact in single precision up to the largest shifted value, 600 + 3 * 256 =
    // 1368, so a shift leaves the offset unchanged.
    auto coordinate = [&] { return std::round(samples.uniform(0.0f, 600.0f) * 8.0f) / 8.0f; };
    auto period = [&] { return 1 + static_cast<int>(samples.next_bits() % 256); };
    for (int i = 0; i < 3000; ++i) {
        const float x = coordinate(), y = coordinate(), z = coordinate(), w = coordinate();
        const int px = period(), py = period(), pz = period(), pw = period();
        const float k = static_cast<float>(1 + samples.next_bits() % 3);
        // Coordinate 0 is cell -1 with offset 1, so it rests on its upper corner, cell 0. Shifted
        // to k * px it rests on its lower corner, whose remainder is also 0.
        EXPECT_EQ(pnoise1(x, px), pnoise1(x + k * px, px)) << x << " " << px;
        EXPECT_EQ(pnoise2(x, y, px, py), pnoise2(x, y + k * py, px, py));
        EXPECT_EQ(pnoise3(x, y, z, px, py, pz), pnoise3(x + k * px, y, z + k * pz, px, py, pz));
        EXPECT_EQ(pnoise4(x, y, z, w, px, py, pz, pw), pnoise4(x, y, z, w + k * pw, px, py, pz, pw));
    }
}

}  // namespace
