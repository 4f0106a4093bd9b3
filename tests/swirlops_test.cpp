/*
 * Calls the four srdnoise rows of the swirlops plug-in through host frames and checks what they
 * store against rotating::srdnoise2 and srdnoise3. A prototype string picks the row, frame_for
 * lays out its arguments and call runs the row's entry point, after which results are read from
 * the slots. Slot 0 holds the noise and the arguments start at slot 1, with the derivatives after
 * the angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rotating/rotating.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

using testing_support::row;
using testing_support::same_bits;

const char* const kRows[] = {
    "float f_srdnoise2 (float, float, float)",
    "float fD_srdnoise2 (float, float, float, float, float)",
    "float f_srdnoise3 (point, float)",
    "float fD_srdnoise3 (point, float, float, float, float)",
};

const char* const kPlain2 = "float srdnoise(float, float, float)";
const char* const kDerivatives2 = "float srdnoise(float, float, float, float, float)";
// A point fills one slot three singles wide, so here the angle is slot 2 and the derivatives are
// slots 3 to 5. In the forms above, x, y and angle take slots 1 to 3 and the derivatives 4 and 5.
const char* const kPlain3 = "float srdnoise(point, float)";
const char* const kDerivatives3 = "float srdnoise(point, float, float, float, float)";

TEST(Swirlops, TableRowsByteForByte) {
    EXPECT_EQ(testing_support::expect_table("swirlops", "srdnoise", {std::begin(kRows), std::end(kRows)}), 4u);
}

// Each form stores what srdnoise computes, signed; the f_ forms write slot 0
// only, the fD_ forms also overwrite exactly their derivative slots, whatever
// those held, with what srdnoise writes.
TEST(Swirlops, FormsStoreTheNoiseAndItsDerivatives) {
    // Earlier contents of the derivative slots, used in turn: call 0 gets 0, call 3 NaN, call 4
    // gets 0 again. A form that added to its slot rather than overwriting it would fail on the
    // others.
    const float fills[] = {0.0f, -7.5f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
    testing_support::Samples samples(12);
    int negative = 0;
    for (int i = 0; i < 400; ++i) {
        const float x = samples.coordinate(), y = samples.coordinate(), z = samples.coordinate();
        const float angle = samples.uniform(-10.0f, 10.0f);
        const float fill = fills[i % std::size(fills)];
        float d[3];

        host::Frame plain2 = testing_support::frame_for(row("swirlops", kPlain2), {x, y, angle});
        plain2.call(row("swirlops", kPlain2).entry);
        host::Frame full2 = testing_support::frame_for(row("swirlops", kDerivatives2), {x, y, angle, fill, fill});
        full2.call(row("swirlops", kDerivatives2).entry);
        const float n2 = rotating::srdnoise2(x, y, angle, &d[0], &d[1]);
        EXPECT_TRUE(same_bits(plain2.slot(0)[0], n2));
        EXPECT_TRUE(same_bits(full2.slot(0)[0], n2));
        EXPECT_TRUE(same_bits(full2.slot(4)[0], d[0]));
        EXPECT_TRUE(same_bits(full2.slot(5)[0], d[1]));
        // Counted so that the check after the loop fails if the sign is lost, as it would be in
        // results remapped to 0..1.
        negative += n2 < 0;

        host::Frame plain3 = testing_support::frame_for(row("swirlops", kPlain3), {x, y, z, angle});
        plain3.call(row("swirlops", kPlain3).entry);
        host::Frame full3 =
            testing_support::frame_for(row("swirlops", kDerivatives3), {x, y, z, angle, fill, fill, fill});
        full3.call(row("swirlops", kDerivatives3).entry);
        // Reuses d, so the two-dimensional derivatives have to be compared before this call.
        const float n3 = rotating::srdnoise3(x, y, z, angle, &d[0], &d[1], &d[2]);
        EXPECT_TRUE(same_bits(plain3.slot(0)[0], n3));
        EXPECT_TRUE(same_bits(full3.slot(0)[0], n3));
        for (int a = 0; a < 3; ++a) EXPECT_TRUE(same_bits(full3.slot(3 + a)[0], d[a]));

        for (host::Frame* f : {&plain2, &full2, &plain3, &full3}) {
            EXPECT_TRUE(f->guards_intact());
            EXPECT_TRUE(f->written(0));
        }
        // The coordinates and angle are inputs, which no form may write.
        for (int s = 1; s <= 3; ++s) EXPECT_FALSE(plain2.written(s));
        for (int s = 1; s <= 3; ++s) EXPECT_FALSE(full2.written(s));
        for (int s = 1; s <= 2; ++s) EXPECT_FALSE(plain3.written(s));
        for (int s = 1; s <= 2; ++s) EXPECT_FALSE(full3.written(s));
    }
    EXPECT_GT(negative, 50);
}

TEST(Swirlops, DerivativeAtTheOrigin) {
    // The NaNs sit in the derivative slots: one left in place would fail EXPECT_NEAR, since no
    // comparison with NaN holds.
    const std::vector<float> v = {0.0f, 0.0f, 0.0f, std::nanf(""), std::nanf("")};
    host::Frame frame = testing_support::frame_for(row("swirlops", kDerivatives2), v);
    EXPECT_EQ(frame.call(row("swirlops", kDerivatives2).entry), 0);
    EXPECT_NEAR(frame.slot(0)[0], 0.0f, 1e-7);
    EXPECT_NEAR(frame.slot(4)[0], 2.5f, 1e-6);
    EXPECT_NEAR(frame.slot(5)[0], 0.0f, 1e-6);
}

}  // namespace
