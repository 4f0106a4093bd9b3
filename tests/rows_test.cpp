// The rows' own forms of the library against the plug-ins themselves: for
// every one of the 44 rows, element i of the library's result is what the
// row's entry point writes for element i's arguments, bit for bit, on every
// vector path, across the library's blocks and with an output that is an
// input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_forms.h"
#include "shadeops_library/batch.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

using Arrays = std::vector<std::vector<float>>;

// Coordinates of every kind for five inputs, the special values strewn
// among them.
Arrays inputs(std::size_t n) {
    testing_support::Samples samples(22);
    const std::vector<float> specials = testing_support::special_values();
    Arrays in;
    for (int a = 0; a < 5; ++a) in.push_back(samples.coordinates(static_cast<int>(n)));
    for (std::size_t i = 0; i < n; i += 5) in[(i / 5) % 5][i] = specials[(i / 5) % specials.size()];
    return in;
}

std::vector<float> entry_point_values(const results::RowForm& form, const Arrays& in, std::size_t n) {
    results::RowEntry entry(testing_support::plugin(form.plugin), form);
    const std::size_t per = form.outputs.size();
    std::vector<float> want(n * per);
    for (std::size_t i = 0; i < n; ++i) {
        float arguments[5];
        for (int a = 0; a < form.inputs; ++a) arguments[a] = in[a][i];
        entry.call(arguments, &want[i * per]);
    }
    return want;
}

TEST(Rows, EveryRowEqualsItsEntryPointOnEveryPath) {
    constexpr std::size_t n = 1100;
    const Arrays in = inputs(n);
    ASSERT_EQ(results::row_forms().size(), 44u);
    for (const results::RowForm& form : results::row_forms()) {
        const std::vector<float> want = entry_point_values(form, in, n);
        const std::size_t per = form.outputs.size();
        for (int p = 0; p < batch::path_count(); ++p) {
            batch::take_path(p);
            for (bool alias : {false, true}) {
                if (alias && per != 1) continue;
                std::vector<float> got(n * per);
                std::vector<const float*> pointers;
                for (const auto& a : in) pointers.push_back(a.data());
                if (alias) {
                    got = in[0];
                    pointers[0] = got.data();
                }
                ASSERT_EQ(form.library(pointers.data(), got.data(), n), 0) << form.call;
                for (std::size_t k = 0; k < got.size(); ++k) {
                    const std::size_t i = k / per;
                    ASSERT_TRUE(testing_support::same_bits(got[k], want[k]))
                        << form.call << " on path " << batch::path_name(p) << (alias ? ", aliased" : "")
                        << ": element " << i << " (" << in[0][i] << ", " << in[1][i] << ", " << in[2][i] << ", "
                        << in[3][i] << "), single " << k % per << ": " << got[k] << " for " << want[k];
                }
            }
        }
    }
    batch::take_path(0);
}

}  // namespace
