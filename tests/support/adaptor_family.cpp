/*
 * Calls the float, vector, point and color rows of a plug-in with the same pseudo-random
 * coordinates and compares what they store. The float row is held against the noise function
 * itself, and the wider rows against the float row, so channels 1 and 2 are tested by calling the
 * float row again at shifted coordinates.
 */
#include "support/adaptor_family.h"

#include <gtest/gtest.h>

#include "support/plugins.h"
#include "support/samples.h"

namespace testing_support {

std::string family_call(const std::string& family, const std::string& result, int dim) {
    // The number of singles a list takes equals dim: (point) is 3 and (point, float) is 4. dim
    // must stay within 1 to 4.
    static const char* const arguments[] = {"(float)", "(float, float)", "(point)", "(point, float)"};
    return result + " " + family + arguments[dim - 1];
}

void expect_forms_store_remapped_channels(const std::string& plugin, const std::string& family, NoiseSet noise,
                                          std::uint64_t seed) {
    Samples samples(seed);
    for (int dim = 1; dim <= 4; ++dim) {
        const host::Row& scalar = row(plugin, family_call(family, "float", dim));
        // HasFailure looks at the whole test, so after a failure each later dimension still runs,
        // but for one sample.
        for (int i = 0; i < 500; ++i) {
            const std::vector<float> c = samples.coordinates(dim);
            const std::vector<float> f = call(scalar, c);
            EXPECT_EQ(f[0], remapped(noise(c))) << family_call(family, "float", dim) << " at coordinate " << c[0];
            const std::vector<float> v = call(row(plugin, family_call(family, "vector", dim)), c);
            EXPECT_EQ(call(row(plugin, family_call(family, "point", dim)), c), v) << "at coordinate " << c[0];
            EXPECT_EQ(call(row(plugin, family_call(family, "color", dim)), c), v) << "at coordinate " << c[0];
            EXPECT_EQ(v[0], f[0]) << family_call(family, "vector", dim) << ": channel 0 at coordinate " << c[0];
            for (int k = 1; k < 3; ++k) {
                std::vector<float> shifted = c;
                for (int a = 0; a < dim; ++a) {
                    // The sum is taken in double and rounded once to single. For channel 2 at (1,
                    // 2) the float row is called with the singles nearest 6.47 and 19.85.
                    shifted[a] = static_cast<float>(c[a] + kChannelShift[k - 1][a]);
                }
                EXPECT_EQ(v[k], call(scalar, shifted)[0])
                    << family_call(family, "vector", dim) << ": channel " << k << " at coordinate " << c[0];
            }
            // One wrong constant fails every sample; the first sample of a
            // dimension says enough.
            if (testing::Test::HasFailure()) break;
        }
    }
}

}  // namespace testing_support
