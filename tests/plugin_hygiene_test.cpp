// What every plug-in owes the renderer that loads it, checked for each one
// the build makes: its exports, its needed libraries, no allocation and no
// C++ runtime, thread safety, and defined behaviour on any slot values.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "host/elf_file.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class PluginHygiene : public testing::TestWithParam<std::string> {
protected:
    const host::Plugin& plugin() const { return testing_support::plugin(GetParam()); }
    host::ElfDynamic dynamic() const { return host::read_elf_dynamic(testing_support::plugin_path(GetParam())); }
};

TEST_P(PluginHygiene, ExportsExactlyItsTableAndEntryPoints) {
    std::set<std::string> expected = {plugin().family() + "_shadeops"};
    for (const host::Row& row : plugin().rows()) {
        ASSERT_TRUE(row.prototype) << row.text;
        expected.insert(row.prototype->name);
    }
    std::vector<std::string> exports = dynamic().exports;
    // AddressSanitizer marks each instrumented global with an extra symbol.
    if (kSanitized) {
        exports.erase(std::remove_if(exports.begin(), exports.end(),
                                     [](const std::string& s) { return starts_with(s, "__odr_asan"); }),
                      exports.end());
    }
    EXPECT_EQ(std::set<std::string>(exports.begin(), exports.end()), expected);
    EXPECT_EQ(exports.size(), expected.size());
    EXPECT_TRUE(plugin().warnings().empty()) << plugin().warnings().front();
}

TEST_P(PluginHygiene, NeedsOnlyLibcAndLibm) {
    for (const std::string& lib : dynamic().needed) {
        const bool runtime = lib == "libc.so.6" || lib == "libm.so.6";
        const bool sanitizer = starts_with(lib, "libasan") || starts_with(lib, "libubsan") ||
                               starts_with(lib, "libtsan") || starts_with(lib, "libstdc++") ||
                               starts_with(lib, "libgcc_s");
        EXPECT_TRUE(runtime || (kSanitized && sanitizer)) << lib;
    }
}

// Nothing that allocates, throws or needs the C++ runtime: an entry point may
// import only a few libc and libm functions.
TEST_P(PluginHygiene, ImportsNoAllocationAndNoCxxRuntime) {
    const std::set<std::string> allowed = {
        "sqrt", "memcpy", "memset", "memmove", "__cxa_finalize", "__stack_chk_fail",
        "__gmon_start__", "_ITM_registerTMCloneTable", "_ITM_deregisterTMCloneTable",
    };
    const std::set<std::string> allocating = {"malloc", "calloc", "realloc", "free", "posix_memalign",
                                              "aligned_alloc", "memalign", "valloc", "strdup"};
    for (const std::string& name : dynamic().imports) {
        EXPECT_FALSE(allocating.count(name) || starts_with(name, "_Z") || starts_with(name, "__gxx_") ||
                     (starts_with(name, "__cxa_") && name != "__cxa_finalize"))
            << name;
        if (!kSanitized) {
            EXPECT_TRUE(allowed.count(name)) << name;
        }
    }
}

// Every row, with special values in every argument single: returns 0, writes
// inside its slots only, and (in the sanitizer build) runs without undefined
// behaviour.
TEST_P(PluginHygiene, AnySlotValuesAreHandled) {
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(4);
    for (const host::Row& row : plugin().rows()) {
        const int n = testing_support::value_count(row);
        for (int position = 0; position < n; ++position) {
            for (const float special : specials) {
                std::vector<float> values = samples.coordinates(n);
                values[position] = special;
                testing_support::call(row, values);
                std::fill(values.begin(), values.end(), special);
                testing_support::call(row, values);
            }
        }
    }
}

// Many threads calling every row at once on shared read-only inputs get what
// one thread gets. The threads start together and call before the one thread
// does (CTest runs each test in a process of its own), so that a plug-in that
// fills some table on first use races there, where ThreadSanitizer sees it,
// instead of being warmed up by the one thread.
TEST_P(PluginHygiene, ThreadsGetTheResultsOfOneThread) {
    constexpr int kCalls = 2000;
    constexpr int kThreads = 8;
    constexpr int kPasses = 4;
    struct Case {
        const host::Row* row;
        std::vector<float> values;
    };
    testing_support::Samples samples(5);
    auto run = [](const Case& c) {
        host::Frame frame = testing_support::frame_for(*c.row, c.values);
        frame.call(c.row->entry);
        std::vector<float> all;
        for (int s = 0; s < frame.slot_count(); ++s) all.insert(all.end(), frame.slot(s), frame.slot(s) + frame.width(s));
        return all;
    };
    std::vector<Case> cases;
    for (const host::Row& row : plugin().rows()) {
        for (int i = 0; i < kCalls / static_cast<int>(plugin().rows().size()) + 1; ++i) {
            cases.push_back({&row, samples.coordinates(testing_support::value_count(row))});
        }
    }
    // Thread t's results of pass p, case i, at got[t][p * cases.size() + i].
    std::vector<std::vector<std::vector<float>>> got(kThreads);
    std::atomic<int> not_started{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            got[t].resize(kPasses * cases.size());
            --not_started;
            while (not_started > 0) std::this_thread::yield();
            for (int pass = 0; pass < kPasses; ++pass) {
                for (size_t i = t; i < cases.size() + t; ++i) {
                    const size_t c = i % cases.size();
                    got[t][pass * cases.size() + c] = run(cases[c]);
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    std::vector<int> mismatches(kThreads, 0);
    for (size_t c = 0; c < cases.size(); ++c) {
        const std::vector<float> expected = run(cases[c]);
        for (int t = 0; t < kThreads; ++t) {
            for (int pass = 0; pass < kPasses; ++pass) {
                const std::vector<float>& slots = got[t][pass * cases.size() + c];
                for (size_t k = 0; k < slots.size(); ++k) {
                    mismatches[t] += !testing_support::same_bits(slots[k], expected[k]);
                }
            }
        }
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginHygiene, testing::ValuesIn(testing_support::plugin_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
