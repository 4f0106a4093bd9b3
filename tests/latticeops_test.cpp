/*
 * Checks the latticeops plugin, whose improvednoise forms take one to four coordinates and give a
 * float or a three-channel result. The tests find an entry by its call text, run it on argument
 * slots with the result in slot 0, and compare with lattice::noise1 to noise4 called directly.
 * Expected values are remapped as (n + 1) * 0.5, and comparisons are exact, so a change in
 * rounding fails them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lattice/noise.h"
#include "support/adaptor_family.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

using testing_support::call;
using testing_support::row;

// Vector, point and color rows with the same arguments name the same v_ function, so sixteen rows
// use eight distinct names.
const char* const kRows[] = {
    "float f_inoiseF (float)",         "float f_inoiseFF (float, float)",  "float f_inoiseP (point)",
    "float f_inoisePF (point, float)", "vector v_inoiseF (float)",         "vector v_inoiseFF (float, float)",
    "vector v_inoiseP (point)",        "vector v_inoisePF (point, float)", "point v_inoiseF (float)",
    "point v_inoiseFF (float, float)", "point v_inoiseP (point)",          "point v_inoisePF (point, float)",
    "color v_inoiseF (float)",         "color v_inoiseFF (float, float)",  "color v_inoiseP (point)",
    "color v_inoisePF (point, float)",
};

std::string form(const char* result, int dim) { return testing_support::family_call("improvednoise", result, dim); }

constexpr testing_support::NoiseSet noise =
    testing_support::noise_set<lattice::noise1, lattice::noise2, lattice::noise3, lattice::noise4>;

TEST(Latticeops, TableRowsByteForByte) {
    EXPECT_EQ(testing_support::expect_table("latticeops", "improvednoise", {std::begin(kRows), std::end(kRows)}), 8u);
}

TEST(Latticeops, StatedValues) {
    // 0.188 * 1.75 is 0.329, which remaps to 1.329 * 0.5 = 0.6645.
    EXPECT_EQ(call(row("latticeops", form("float", 1)), {0.5f})[0], (0.188f * 1.75f + 1) * 0.5f);
    for (int dim = 1; dim <= 4; ++dim) {
        // Gradient noise is zero at whole coordinates, negative ones included, so the remap gives
        // exactly (0 + 1) * 0.5.
        const std::vector<float> lattice_point = {3.0f, -2.0f, 0.0f, 7.0f};
        const std::vector<float> c(lattice_point.begin(), lattice_point.begin() + dim);
        EXPECT_EQ(call(row("latticeops", form("float", dim)), c)[0], 0.5f) << dim;
        // Only channel 0 is compared, since it reads the point unshifted.
        EXPECT_EQ(call(row("latticeops", form("color", dim)), c)[0], 0.5f) << dim;
    }
}

TEST(Latticeops, FormsStoreRemappedChannels) {
    testing_support::expect_forms_store_remapped_channels("latticeops", "improvednoise", noise, 2);
}

TEST(Latticeops, FloatFormsWriteOnlySlotZero) {
    testing_support::Samples samples(3);
    for (const host::Row& r : testing_support::plugin("latticeops").rows()) {
        host::Frame frame = testing_support::frame_for(r, samples.coordinates(testing_support::value_count(r)));
        frame.call(r.entry);
        EXPECT_TRUE(frame.written(0)) << r.text;
        // Slots from 1 on hold the arguments, which a call must leave alone whatever its result
        // type.
        for (int s = 1; s < frame.slot_count(); ++s) EXPECT_FALSE(frame.written(s)) << r.text;
        EXPECT_TRUE(frame.guards_intact()) << r.text;
    }
}

// A result slot that shares storage with the point: each channel reads the
// point afresh, so channels 1 and 2 see the components already stored.
TEST(Latticeops, ChannelsReadCoordinatesAfreshWhenSlotsAlias) {
    const float p[3] = {0.3f, 1.7f, -2.2f};
    float shared[3] = {p[0], p[1], p[2]};
    void* argv[2] = {shared, shared};
    row("latticeops", "vector improvednoise(point)").entry(nullptr, 2, argv);

    float c[3] = {p[0], p[1], p[2]};
    using testing_support::remapped;
    const float r0 = remapped(lattice::noise3(c[0], c[1], c[2]));
    c[0] = r0;
    // Captures c by reference, so each call sees the channels stored so far; channel 0 has no
    // shift, hence k - 1.
    const auto shift = [&](int k, int a) { return static_cast<float>(c[a] + testing_support::kChannelShift[k - 1][a]); };
    const float r1 = remapped(lattice::noise3(shift(1, 0), shift(1, 1), shift(1, 2)));
    // Must come before r2, which reads both replaced components and the original c[2].
    c[1] = r1;
    const float r2 = remapped(lattice::noise3(shift(2, 0), shift(2, 1), shift(2, 2)));
    EXPECT_EQ(shared[0], r0);
    EXPECT_EQ(shared[1], r1);
    EXPECT_EQ(shared[2], r2);
}

}  // namespace
