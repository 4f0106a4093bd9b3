/*
 * Checks the simplexnoise rows of the trigridops plug-in: the text of its table, a few values
 * worked out by hand, agreement with the simplex::snoise functions, and the spread of NaN. Rows
 * are found by the prototype that form builds from a result type and a number of dimensions, and
 * call returns the singles the row stores.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "simplex/simplex_noise.h"
#include "support/adaptor_family.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

using testing_support::call;
using testing_support::row;

// Sixteen rows but eight function names, since the vector, point and color rows share the v_ ones.
const char* const kRows[] = {
    "float f_snoiseF (float)",         "float f_snoiseFF (float, float)",  "float f_snoiseP (point)",
    "float f_snoisePF (point, float)", "vector v_snoiseF (float)",         "vector v_snoiseFF (float, float)",
    "vector v_snoiseP (point)",        "vector v_snoisePF (point, float)", "point v_snoiseF (float)",
    "point v_snoiseFF (float, float)", "point v_snoiseP (point)",          "point v_snoisePF (point, float)",
    "color v_snoiseF (float)",         "color v_snoiseFF (float, float)",  "color v_snoiseP (point)",
    "color v_snoisePF (point, float)",
};

std::string form(const char* result, int dim) { return testing_support::family_call("simplexnoise", result, dim); }

TEST(Trigridops, TableRowsByteForByte) {
    EXPECT_EQ(testing_support::expect_table("trigridops", "simplexnoise", {std::begin(kRows), std::end(kRows)}), 8u);
}

TEST(Trigridops, StatedValues) {
    // At 0.5 the falloff is (1 - 0.25)^4 = 0.31640625, and the expected result 0.638427734375.
    // Each step is exact in single precision, so equality can be asked for.
    const float falloff = 0.75f * 0.75f * 0.75f * 0.75f;
    EXPECT_EQ(call(row("trigridops", form("float", 1)), {0.5f})[0], (3.5f * falloff * 0.25f + 1) * 0.5f);
    // The noise is zero at whole numbers, and zero remaps to (0 + 1) * 0.5 = 0.5.
    for (const float k : {0.0f, 3.0f, -2.0f, -256.0f}) {
        EXPECT_EQ(call(row("trigridops", form("float", 1)), {k})[0], 0.5f) << k;
        EXPECT_EQ(call(row("trigridops", form("color", 1)), {k})[0], 0.5f) << k;
    }
}

TEST(Trigridops, FormsStoreRemappedChannels) {
    testing_support::expect_forms_store_remapped_channels(
        "trigridops", "simplexnoise",
        testing_support::noise_set<simplex::snoise1, simplex::snoise2, simplex::snoise3, simplex::snoise4>, 21);
}

// A NaN in any argument single makes every stored component NaN.
TEST(Trigridops, NanInAnyArgumentGivesNanEverywhere) {
    testing_support::Samples samples(22);
    for (const host::Row& r : testing_support::plugin("trigridops").rows()) {
        const int n = testing_support::value_count(r);
        for (int position = 0; position < n; ++position) {
            // Drawn afresh for each position, so that an earlier NaN does not linger in the
            // arguments.
            std::vector<float> values = samples.coordinates(n);
            values[position] = std::nanf("");
            for (const float v : call(r, values)) EXPECT_TRUE(std::isnan(v)) << r.text << " position " << position;
        }
    }
}

}  // namespace
