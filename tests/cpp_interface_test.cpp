// The C++ forms of the grids, the rows' forms and the fractal sums: each
// writes what its C function writes, and throws std::invalid_argument with
// the status's sentence, writing nothing, where the C function refuses its
// arguments or the spans' lengths do not fit together.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shadeops/shadeops.h"
#include "shadeops/shadeops.hpp"

namespace {

using Floats = std::vector<float>;

// The lengths 3, 2, 2 and 1 set the buffer sizes below: kX by kY gives 6 samples, adding kZ gives
// 12, and adding kW keeps 12. kY and kZ share a length, so they can also serve together as
// per-sample coordinates, while kX beside either of them makes a length mismatch. Changing a
// length means recounting the sizes and literal counts in the tables.
const Floats kX = {0.5f, -1.25f, 3.75f}, kY = {2.5f, -0.125f}, kZ = {7.0f, -3.5f}, kW = {0.25f};

// Compares bit patterns, not values: 0.0f and -0.0f differ here, and a NaN matches a NaN with the
// same bits. The C++ form must therefore agree with the C function exactly, with no tolerance.
bool same(const Floats& a, const Floats& b) {
    // The sizes are compared first so that memcmp never reads past the shorter vector.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Each C++ form beside its C function over the same arguments.
TEST(CppForms, WriteWhatTheCFunctionsWrite) {
    const struct {
        const char* name;
        // Floats in the whole output buffer: samples times channels, summed over the outputs the
        // row asks for. Three channels over a 3 by 2 grid need 18, and so do three separate
        // outputs of 6.
        std::size_t size;
        // Both callables get the whole buffer and cut it up themselves, so a row with several
        // outputs must use the same offsets in each. Failure is reported differently: this one
        // throws, the other returns a status.
        std::function<void(Floats&)> cpp;
        std::function<int(Floats&)> c;
    } cases[] = {
        {"noise3_grid", 12, [](Floats& o) { shadeops::noise3_grid(kX, kY, kZ, o); },
         [](Floats& o) { return shadeops_noise3_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, o.data()); }},
        {"pnoise4_grid", 12, [](Floats& o) { shadeops::pnoise4_grid(kX, kY, kZ, kW, 2, 3, 5, 7, o); },
         [](Floats& o) {
             // The 1 is the length of kW; the four numbers after it are the periods. They all
             // differ, so periods passed on in the wrong order can show up as different output.
             return shadeops_pnoise4_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, kW.data(), 1, 2, 3, 5, 7, o.data());
         }},
        {"snoise2_grid", 6, [](Floats& o) { shadeops::snoise2_grid(kX, kY, o); },
         [](Floats& o) { return shadeops_snoise2_grid(kX.data(), 3, kY.data(), 2, o.data()); }},
        {"srdnoise2_grid with derivatives", 18,
         [](Floats& o) {
             // One buffer of 18 holds three outputs of 6, at 0 to 5, 6 to 11 and 12 to 17. The
             // last subspan has no count and takes what remains, so its length is right only while
             // the row's size is 18.
             shadeops::srdnoise2_grid(kX, kY, 0.75f, std::span(o).first(6), std::span(o).subspan(6, 6),
                                      std::span(o).subspan(12));
         },
         [](Floats& o) {
             // The C grid call is given axis lengths but no output length, so the row's size alone
             // keeps these writes inside the buffer: the last output starts at 12 and needs 6
             // more.
             return shadeops_srdnoise2_grid(kX.data(), 3, kY.data(), 2, 0.75f, o.data(), o.data() + 6, o.data() + 12);
         }},
        {"improvednoise3 channels 3", 6, [](Floats& o) { shadeops::improvednoise3(kY, kZ, kY, 3, o); },
         [](Floats& o) { return shadeops_improvednoise3(kY.data(), kZ.data(), kY.data(), 3, o.data(), 2); }},
        {"simplexnoise1", 3, [](Floats& o) { shadeops::simplexnoise1(kX, 1, o); },
         [](Floats& o) { return shadeops_simplexnoise1(kX.data(), 1, o.data(), 3); }},
        {"simplexnoise4_grid channels 3", 36, [](Floats& o) { shadeops::simplexnoise4_grid(kX, kY, kZ, kW, 3, o); },
         [](Floats& o) {
             // Here the 1 is kW's length and the 3 is the channel count, giving 3 * 2 * 2 * 1 * 3
             // = 36 floats.
             return shadeops_simplexnoise4_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, kW.data(), 1, 3, o.data());
         }},
        {"cellularnoise F1 and id", 4,
         [](Floats& o) { shadeops::cellularnoise(kY, kZ, kY, std::span(o).first(2), {}, std::span(o).subspan(2)); },
         [](Floats& o) {
             // The null pointer matches the empty span in the C++ call: the middle output is not
             // wanted. The other two take 2 floats each, which makes 4.
             return shadeops_cellularnoise(kY.data(), kZ.data(), kY.data(), o.data(), nullptr, o.data() + 2, 2);
         }},
        {"cellularnoise_grid", 36,
         [](Floats& o) {
             shadeops::cellularnoise_grid(kX, kY, kZ, std::span(o).first(12), std::span(o).subspan(12, 12),
                                          std::span(o).subspan(24));
         },
         [](Floats& o) {
             return shadeops_cellularnoise_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, o.data(), o.data() + 12,
                                                o.data() + 24);
         }},
        {"noise2_grid", 6, [](Floats& o) { shadeops::noise2_grid(kX, kY, o); },
         [](Floats& o) { return shadeops_noise2_grid(kX.data(), 3, kY.data(), 2, o.data()); }},
        {"noise4_grid", 12, [](Floats& o) { shadeops::noise4_grid(kX, kY, kZ, kW, o); },
         [](Floats& o) { return shadeops_noise4_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, kW.data(), 1, o.data()); }},
        {"pnoise2_grid", 6, [](Floats& o) { shadeops::pnoise2_grid(kX, kY, 3, 2, o); },
         [](Floats& o) { return shadeops_pnoise2_grid(kX.data(), 3, kY.data(), 2, 3, 2, o.data()); }},
        {"pnoise3_grid", 12, [](Floats& o) { shadeops::pnoise3_grid(kX, kY, kZ, 3, 2, 5, o); },
         [](Floats& o) { return shadeops_pnoise3_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, 3, 2, 5, o.data()); }},
        {"snoise3_grid", 12, [](Floats& o) { shadeops::snoise3_grid(kX, kY, kZ, o); },
         [](Floats& o) { return shadeops_snoise3_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, o.data()); }},
        {"snoise4_grid", 12, [](Floats& o) { shadeops::snoise4_grid(kX, kY, kZ, kW, o); },
         [](Floats& o) { return shadeops_snoise4_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, kW.data(), 1, o.data()); }},
        {"srdnoise3_grid", 12, [](Floats& o) { shadeops::srdnoise3_grid(kX, kY, kZ, -1.5f, o); },
         [](Floats& o) {
             // The C++ call leaves the derivatives out altogether, and the three null pointers are
             // its equivalent here, so the buffer needs only the 12 values.
             return shadeops_srdnoise3_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, -1.5f, o.data(), nullptr, nullptr,
                                            nullptr);
         }},
        {"improvednoise1 channels 3", 9, [](Floats& o) { shadeops::improvednoise1(kX, 3, o); },
         [](Floats& o) { return shadeops_improvednoise1(kX.data(), 3, o.data(), 3); }},
        {"improvednoise2", 2, [](Floats& o) { shadeops::improvednoise2(kY, kZ, 1, o); },
         [](Floats& o) { return shadeops_improvednoise2(kY.data(), kZ.data(), 1, o.data(), 2); }},
        {"improvednoise4 channels 3", 6, [](Floats& o) { shadeops::improvednoise4(kY, kZ, kY, kZ, 3, o); },
         [](Floats& o) { return shadeops_improvednoise4(kY.data(), kZ.data(), kY.data(), kZ.data(), 3, o.data(), 2); }},
        {"simplexnoise2 channels 3", 6, [](Floats& o) { shadeops::simplexnoise2(kY, kZ, 3, o); },
         [](Floats& o) { return shadeops_simplexnoise2(kY.data(), kZ.data(), 3, o.data(), 2); }},
        {"simplexnoise3", 2, [](Floats& o) { shadeops::simplexnoise3(kY, kZ, kY, 1, o); },
         [](Floats& o) { return shadeops_simplexnoise3(kY.data(), kZ.data(), kY.data(), 1, o.data(), 2); }},
        {"simplexnoise4", 2, [](Floats& o) { shadeops::simplexnoise4(kY, kZ, kY, kZ, 1, o); },
         [](Floats& o) { return shadeops_simplexnoise4(kY.data(), kZ.data(), kY.data(), kZ.data(), 1, o.data(), 2); }},
        {"improvednoise2_grid channels 3", 18, [](Floats& o) { shadeops::improvednoise2_grid(kX, kY, 3, o); },
         [](Floats& o) { return shadeops_improvednoise2_grid(kX.data(), 3, kY.data(), 2, 3, o.data()); }},
        {"improvednoise3_grid", 12, [](Floats& o) { shadeops::improvednoise3_grid(kX, kY, kZ, 1, o); },
         [](Floats& o) { return shadeops_improvednoise3_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, 1, o.data()); }},
        {"improvednoise4_grid", 12, [](Floats& o) { shadeops::improvednoise4_grid(kX, kY, kZ, kW, 1, o); },
         [](Floats& o) {
             return shadeops_improvednoise4_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, kW.data(), 1, 1, o.data());
         }},
        {"simplexnoise2_grid", 6, [](Floats& o) { shadeops::simplexnoise2_grid(kX, kY, 1, o); },
         [](Floats& o) { return shadeops_simplexnoise2_grid(kX.data(), 3, kY.data(), 2, 1, o.data()); }},
        {"simplexnoise3_grid channels 3", 36, [](Floats& o) { shadeops::simplexnoise3_grid(kX, kY, kZ, 3, o); },
         [](Floats& o) { return shadeops_simplexnoise3_grid(kX.data(), 3, kY.data(), 2, kZ.data(), 2, 3, o.data()); }},
        {"fractal, srdnoise ridged filtered", 2,
         [](Floats& o) {
             shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_RIDGED, SHADEOPS_SRDNOISE);
             // This changes one default, and the C lambda must make the same change, since each
             // side builds its own parameters.
             p.octaves = 3.5f;
             shadeops::fractal(p, kY, kZ, kY, kZ, kY, o);
         },
         [](Floats& o) {
             shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_RIDGED, SHADEOPS_SRDNOISE);
             p.octaves = 3.5f;
             return shadeops_fractal(&p, kY.data(), kZ.data(), kY.data(), kZ.data(), kY.data(), o.data(), 2);
         }},
        {"fractal_grid, improvednoise fbm", 12,
         [](Floats& o) {
             // This shorter call names neither the scalar nor the width. Comparing it with the C
             // call below, which passes 0.0f and a null pointer, pins down what leaving them out
             // means.
             shadeops::fractal_grid(shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE), kX, kY, kZ, o);
         },
         [](Floats& o) {
             const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
             return shadeops_fractal_grid(&p, kX.data(), 3, kY.data(), 2, kZ.data(), 2, 0.0f, nullptr, o.data());
         }},
        {"fractal_grid, cellular edges filtered", 12,
         [](Floats& o) {
             shadeops::fractal_grid(shadeops_fractal_defaults(SHADEOPS_EDGES, SHADEOPS_CELLULARNOISE), kX, kY, kZ,
                                    0.0f, 0.25f, o);
         },
         [](Floats& o) {
             const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_EDGES, SHADEOPS_CELLULARNOISE);
             // The C function takes the width by pointer, with null for none, so the value needs a
             // named variable that lives through the call. The C++ form takes the number itself.
             const float width = 0.25f;
             return shadeops_fractal_grid(&p, kX.data(), 3, kY.data(), 2, kZ.data(), 2, 0.0f, &width, o.data());
         }},
    };
    for (const auto& c : cases) {
        // Both buffers start from the same fill, so an element written by only one of the two
        // functions differs unless the result happens to be exactly -1.
        Floats got(c.size, -1.0f), want(c.size, -1.0f);
        // The ASSERT lines end the whole test at the first row that fails, since comparing buffers
        // after a failed call would mean little. A mere difference in values is an EXPECT, so
        // later rows still run.
        ASSERT_NO_THROW(c.cpp(got)) << c.name;
        ASSERT_EQ(c.c(want), 0) << c.name;
        EXPECT_TRUE(same(got, want)) << c.name;
    }
    // The worley grid works in doubles and integer ids, which the float table cannot hold, so it
    // is checked separately. dx serves as two axes, giving 2 * 2 * 1 = 4 samples.
    const std::vector<double> dx = {0.5, 1.5}, dz = {-2.0};
    std::vector<double> f1(4), want(4);
    std::vector<std::uint32_t> id(4), want_id(4);
    shadeops::worley_grid(dx, dx, dz, f1, {}, id);
    ASSERT_EQ(shadeops_worley_grid(dx.data(), 2, dx.data(), 2, dz.data(), 1, want.data(), nullptr, want_id.data()), 0);
    // Vector equality compares by value here, unlike same(): zeros of either sign are equal, and a
    // NaN would fail.
    EXPECT_EQ(f1, want);
    EXPECT_EQ(id, want_id);
}

// What is refused, by the sentence of its status, with nothing written.
TEST(CppForms, ThrowTheStatusSentenceAndWriteNothing) {
    const struct {
        const char* name;
        int status;
        // Some rows make this size the fault and others keep it right so that another argument is.
        // The 3 by 2 grid needs 6, so 5 is refused for its length, while a period of 0 comes with
        // a correct 6.
        std::size_t size;
        std::function<void(Floats&)> call;
    } cases[] = {
        {"a grid output of the wrong size", SHADEOPS_LENGTH_MISMATCH, 5,
         [](Floats& o) { shadeops::noise2_grid(kX, kY, o); }},
        {"three channels into one per sample", SHADEOPS_LENGTH_MISMATCH, 6,
         [](Floats& o) { shadeops::improvednoise2_grid(kX, kY, 3, o); }},
        {"arrays of two lengths", SHADEOPS_LENGTH_MISMATCH, 3,
         [](Floats& o) { shadeops::simplexnoise2(kX, kY, 1, o); }},
        {"some derivatives without the others", SHADEOPS_NULL_POINTER, 18,
         [](Floats& o) { shadeops::srdnoise2_grid(kX, kY, 0.5f, std::span(o).first(6), std::span(o).subspan(6, 6)); }},
        {"a derivative of another length", SHADEOPS_LENGTH_MISMATCH, 13,
         [](Floats& o) {
             // kW stands in as a third axis of one value, so there are 6 samples. Of the 13
             // floats, the last span gets only 13 - 12 = 1, which is the mismatch. Two derivatives
             // share the middle six floats, which does not matter as long as the call is refused
             // before writing.
             shadeops::srdnoise3_grid(kX, kY, kW, 0.5f, std::span(o).first(6), std::span(o).subspan(6, 6),
                                      std::span(o).subspan(6, 6), std::span(o).subspan(12));
         }},
        {"two channels", SHADEOPS_UNKNOWN_FORM, 6, [](Floats& o) { shadeops::improvednoise1(kX, 2, o); }},
        {"two channels of a grid", SHADEOPS_UNKNOWN_FORM, 6,
         [](Floats& o) { shadeops::simplexnoise2_grid(kX, kY, 2, o); }},
        {"a period of 0", SHADEOPS_BAD_PERIOD, 6, [](Floats& o) { shadeops::pnoise2_grid(kX, kY, 4, 0, o); }},
        {"a cellular F2 of another length", SHADEOPS_LENGTH_MISMATCH, 5,
         [](Floats& o) { shadeops::cellularnoise(kY, kY, kY, std::span(o).first(2), std::span(o).subspan(2)); }},
        {"warp of cellularnoise", SHADEOPS_UNKNOWN_FORM, 12,
         [](Floats& o) {
             // The size of 12 fits the grid, so the combination of sum and noise is what gets
             // refused.
             shadeops::fractal_grid(shadeops_fractal_defaults(SHADEOPS_WARP, SHADEOPS_CELLULARNOISE), kX, kY, kZ, o);
         }},
        {"an infinite gain", SHADEOPS_BAD_PARAMETER, 2,
         [](Floats& o) {
             shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_SIMPLEXNOISE);
             // The arrays and the output all hold 2 elements, leaving the gain as the reason for
             // refusal.
             p.gain = INFINITY;
             shadeops::fractal(p, kY, kY, kZ, o);
         }},
        {"a sum's width of another length", SHADEOPS_LENGTH_MISMATCH, 2,
         [](Floats& o) {
             // The empty span leaves out one optional array, and kX as the width has 3 elements
             // against 2 samples.
             shadeops::fractal(shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_SIMPLEXNOISE), kY, kY, kZ, {}, kX, o);
         }},
        {"a fractal grid output of the wrong size", SHADEOPS_LENGTH_MISMATCH, 11,
         [](Floats& o) {
             shadeops::fractal_grid(shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_SIMPLEXNOISE), kX, kY, kZ, o);
         }},
    };
    for (const auto& c : cases) {
        // The fill shows whether a form wrote part of its output before throwing; the comparison
        // after the catch covers every element.
        Floats out(c.size, -7.0f);
        // A try block is used because the message has to be read as well as the type. An exception
        // of another type is not caught here and fails the test through the framework.
        try {
            c.call(out);
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const std::invalid_argument& e) {
            // The text is what tells one status from another, since all the refusals share one
            // exception type. The characters are compared, not the pointers.
            EXPECT_STREQ(e.what(), shadeops_status_string(c.status)) << c.name;
        }
        EXPECT_TRUE(same(out, Floats(c.size, -7.0f))) << c.name;
    }
    EXPECT_STREQ(shadeops::status_string(SHADEOPS_BAD_PERIOD), shadeops_status_string(SHADEOPS_BAD_PERIOD));
}

// Empty grids and arrays are nothing to do, whatever the other axes.
TEST(CppForms, EmptyGridsWriteNothing) {
    Floats none;
    // One empty axis brings the product to 3 * 0 * 2 = 0, so the empty output has the right
    // length.
    EXPECT_NO_THROW(shadeops::noise3_grid(kX, {}, kZ, none));
    EXPECT_NO_THROW(shadeops::improvednoise4_grid({}, kY, kZ, kW, 3, none));
    EXPECT_NO_THROW(shadeops::cellularnoise({}, {}, {}, none));
    // An empty grid does not excuse a bad channel count: 0 channels is refused although the output
    // length of 0 would fit, and the same call with 3 channels passes above.
    EXPECT_THROW(shadeops::improvednoise4_grid({}, kY, kZ, kW, 0, none), std::invalid_argument);
}

}  // namespace
