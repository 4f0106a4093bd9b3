// All plug-ins loaded into one process with RTLD_GLOBAL, as some renderers
// load them, still give their own results: bit for bit those of their
// unoptimised twins, loaded privately beside them. So no plug-in binds to
// another's symbols, and optimisation changes no rounding.
#include <gtest/gtest.h>

#include <memory>

#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

// Loads two builds of each plug-in and calls matching rows with the same argument values, then
// compares the output slots component by component. Both vectors are filled from the same name
// list in the same order, so one index pairs a plug-in with its twin and a second pairs their
// rows. All the loading ends before the first call.
constexpr int kCallsPerRow = 20000;

TEST(PluginsTogether, GlobalLoadsMatchUnoptimisedTwins) {
    std::vector<host::Plugin> optimised, twins;
    for (const std::string& name : testing_support::plugin_names()) {
        optimised.push_back(host::Plugin::open(testing_support::plugin_path(name), "", true));
    }
    for (const std::string& name : testing_support::plugin_names()) {
        twins.push_back(host::Plugin::open(testing_support::twin_path(name)));
    }
    const std::vector<float> specials = testing_support::special_values();
    for (size_t p = 0; p < optimised.size(); ++p) {
        // Rows are paired by index below, so unequal counts must end the test here, before the
        // shorter list is read past its end.
        ASSERT_EQ(optimised[p].rows().size(), twins[p].rows().size());
        testing_support::Samples samples(6 + p);
        for (size_t r = 0; r < optimised[p].rows().size(); ++r) {
            const host::Row& a = optimised[p].rows()[r];
            const host::Row& b = twins[p].rows()[r];
            const int n = testing_support::value_count(a);
            int mismatches = 0;
            for (int i = 0; i < kCallsPerRow; ++i) {
                std::vector<float> values = samples.coordinates(n);
                // One call in 16, so 1250 of the 20000, gets a special value at one position; the
                // modulo needs n above zero.
                if (i % 16 == 0) values[samples.next_bits() % n] = specials[samples.next_bits() % specials.size()];
                host::Frame fa = testing_support::frame_for(a, values);
                host::Frame fb = testing_support::frame_for(b, values);
                fa.call(a.entry);
                fb.call(b.entry);
                for (int s = 0; s < fa.slot_count(); ++s) {
                    for (int k = 0; k < fa.width(s); ++k) {
                        const bool same = testing_support::same_bits(fa.slot(s)[k], fb.slot(s)[k]);
                        // The count goes up only on a mismatch and is tested first: five
                        // mismatches print three reports, and the check after the loop still sees
                        // 5.
                        if (!same && mismatches++ < 3) {
                            ADD_FAILURE() << a.text << " slot " << s << "[" << k << "]: " << fa.slot(s)[k]
                                          << " optimised, " << fb.slot(s)[k] << " unoptimised";
                        }
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << a.text;
        }
    }
}

}  // namespace
