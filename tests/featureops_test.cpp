/*
 * Checks the featureops plugin against direct calls of cellular::Worley. A call string selects a
 * row, frame_for builds a frame holding the position, and calling the row's entry fills the result
 * slots, which are then compared with Worley's own results narrowed to float. Slot 0 is the return
 * value and the arguments follow from slot 1, so the first result slot depends on how many slots
 * the position takes. One test bypasses the frames and passes its own argument array, because it
 * needs slots that overlap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "cellular/worley.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

using testing_support::frame_for;
using testing_support::row;
using testing_support::same_bits;

// Order and spelling both matter here, since the table test compares these rows byte for byte.
const char* const kRows[] = {
    "float f_worleyFF (float, float)",
    "float f_worleyP (point)",
    "void worleyFF_F (float, float, float)",
    "void worleyP_F (point, float)",
    "void worleyFF_FF (float, float, float, float)",
    "void worleyP_FF (point, float, float)",
    "void worleyFF_FFF (float, float, float, float, float)",
    "void worleyP_FFF (point, float, float, float)",
};

// What Worley gives for a position, narrowed as the entry points narrow it.
struct Expected {
    float f1, f2, id;
};

// The floats widen to double without loss, so Worley works on exactly the position given and the
// only rounding is in the final casts. An identifier above 2^24 may not fit a float's 24
// significant bits and is then rounded.
Expected expected_at(float x, float y, float z) {
    const double position[3] = {x, y, z};
    double distances[2];
    double offsets[2][3];
    std::uint32_t ids[2];
    cellular::Worley(position, 2, distances, offsets, ids);
    return {static_cast<float>(distances[0]), static_cast<float>(distances[1]), static_cast<float>(ids[0])};
}

// Each form: its call, how many position singles it takes, and the slots it
// writes with the result each one holds (0 = F1, 1 = F2, 2 = identifier).
struct Form {
    const char* call;
    int position_values;
    std::vector<std::pair<int, int>> writes;
};

// A point fills one slot and two floats fill two, which shifts the results. With (point, float,
// float) the point is slot 1, so F1 is in slot 2 and F2 in slot 3; with (float, float, float,
// float) x and y take slots 1 and 2, so F1 moves to slot 3 and F2 to slot 4.
const Form kForms[] = {
    {"float cellularnoise(float, float)", 2, {{0, 0}}},
    {"float cellularnoise(point)", 3, {{0, 0}}},
    {"void cellularnoise(float, float, float)", 2, {{3, 0}}},
    {"void cellularnoise(point, float)", 3, {{2, 0}}},
    {"void cellularnoise(float, float, float, float)", 2, {{3, 0}, {4, 1}}},
    {"void cellularnoise(point, float, float)", 3, {{2, 0}, {3, 1}}},
    {"void cellularnoise(float, float, float, float, float)", 2, {{3, 0}, {4, 1}, {5, 2}}},
    {"void cellularnoise(point, float, float, float)", 3, {{2, 0}, {3, 1}, {4, 2}}},
};

float pick(const Expected& e, int result) { return result == 0 ? e.f1 : result == 1 ? e.f2 : e.id; }

TEST(Featureops, TableRowsByteForByte) {
    EXPECT_EQ(testing_support::expect_table("featureops", "cellularnoise", {std::begin(kRows), std::end(kRows)}), 8u);
}

// Every form stores Worley's results at its position, narrowed, in exactly
// the slots it names; the void forms leave slot 0 alone. A two-float form
// works at (x, y, 0).
TEST(Featureops, FormsWriteWorleysResultsToTheirSlotsOnly) {
    testing_support::Samples samples(7);
    for (const Form& form : kForms) {
        const host::Row& r = row("featureops", form.call);
        for (int i = 0; i < 400; ++i) {
            std::vector<float> values = samples.coordinates(form.position_values);
            const Expected e = expected_at(values[0], values[1], form.position_values == 3 ? values[2] : 0.0f);
            host::Frame frame = frame_for(r, values);
            EXPECT_EQ(frame.call(r.entry), 0);
            EXPECT_TRUE(frame.guards_intact()) << form.call;
            std::set<int> written;
            for (const auto& [slot, result] : form.writes) {
                written.insert(slot);
                EXPECT_TRUE(same_bits(frame.slot(slot)[0], pick(e, result))) << form.call << " slot " << slot;
            }
            // Checks both directions: a named slot left alone fails, and so does a write to any
            // other slot, the position's included. For "void cellularnoise(point, float)" only
            // slot 2 may be written, not slots 0 and 1.
            for (int s = 0; s < frame.slot_count(); ++s) {
                EXPECT_EQ(frame.written(s), written.count(s) == 1) << form.call << " slot " << s;
            }
        }
    }
}

TEST(Featureops, TwoFloatFormsEqualPointFormsAtZeroHeight) {
    testing_support::Samples samples(8);
    const host::Row& ff = row("featureops", "float cellularnoise(float, float)");
    const host::Row& p = row("featureops", "float cellularnoise(point)");
    const host::Row& ff3 = row("featureops", "void cellularnoise(float, float, float, float, float)");
    const host::Row& p3 = row("featureops", "void cellularnoise(point, float, float, float)");
    for (int i = 0; i < 2000; ++i) {
        const std::vector<float> xy = samples.coordinates(2);
        EXPECT_TRUE(same_bits(testing_support::call(ff, xy)[0], testing_support::call(p, {xy[0], xy[1], 0.0f})[0]));
        host::Frame a = frame_for(ff3, xy);
        host::Frame b = frame_for(p3, {xy[0], xy[1], 0.0f});
        a.call(ff3.entry);
        b.call(p3.entry);
        // The same result sits one slot later in the two-float form, so slots 3, 4 and 5 are
        // paired with 2, 3 and 4.
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_bits(a.slot(3 + k)[0], b.slot(2 + k)[0])) << k;
    }
}

// Half of all identifiers are 2^31 or more; stored as the float nearest the
// unsigned value, they stay positive.
TEST(Featureops, IdentifiersAreStoredUnsigned) {
    testing_support::Samples samples(9);
    const host::Row& r = row("featureops", "void cellularnoise(point, float, float, float)");
    int high = 0;
    for (int i = 0; i < 200; ++i) {
        const std::vector<float> p = samples.coordinates(3);
        const double position[3] = {p[0], p[1], p[2]};
        double distances[2], offsets[2][3];
        std::uint32_t ids[2];
        cellular::Worley(position, 2, distances, offsets, ids);
        // Counts identifiers with the top bit set, the ones a signed conversion would turn
        // negative: 0x80000000 is 2147483648 as unsigned but -2147483648 as a signed 32-bit value.
        high += ids[0] >= 0x80000000u;
        host::Frame frame = frame_for(r, p);
        frame.call(r.entry);
        EXPECT_EQ(frame.slot(4)[0], static_cast<float>(ids[0]));
        EXPECT_GE(frame.slot(4)[0], 0.0f);
    }
    // Without enough high identifiers the sign check above would prove nothing. About 100 of the
    // 200 are expected, so 50 leaves wide room for chance.
    EXPECT_GT(high, 50);
}

// Result slots that share storage with the position: every input is read
// before any result is stored, so the results are those of separate slots.
TEST(Featureops, InputsAreReadBeforeResultsAreStored) {
    const float x = 1.3f, y = -0.7f, z = 2.9f;
    const Expected e = expected_at(x, y, z);
    float point[3] = {x, y, z};
    float id = 0;
    // F1 goes over the point's x and F2 over its y. An entry that stored F1 before reading the
    // whole point would work from a changed x.
    void* p_argv[5] = {nullptr, point, &point[0], &point[1], &id};
    row("featureops", "void cellularnoise(point, float, float, float)").entry(nullptr, 5, p_argv);
    EXPECT_EQ(point[0], e.f1);
    EXPECT_EQ(point[1], e.f2);
    EXPECT_EQ(id, e.id);

    const Expected e0 = expected_at(x, y, 0.0f);
    float fx = x, fy = y;
    // The results are crossed: F1 lands in y's storage and F2 in x's. That is why fy is compared
    // with f1 and fx with f2 below.
    void* ff_argv[6] = {nullptr, &fx, &fy, &fy, &fx, &id};
    row("featureops", "void cellularnoise(float, float, float, float, float)").entry(nullptr, 6, ff_argv);
    EXPECT_EQ(fy, e0.f1);
    EXPECT_EQ(fx, e0.f2);
    EXPECT_EQ(id, e0.id);
}

}  // namespace
