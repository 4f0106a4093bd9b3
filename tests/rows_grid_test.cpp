// The grid forms of the rows against the code they must equal, on every
// vector path: each grid subject of the library's golden results against
// its reference (the rows' entry points, the position-array functions at
// every position), rows longer than the library's blocks against the rows'
// array forms, and tiles of any cut against the whole grid.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "library_subjects.h"
#include "shadeops/shadeops.h"
#include "shadeops_library/batch.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

// Compares without a tolerance and stops at the first differing single. The sizes are asserted
// first because the loop indexes both vectors by the size of got. A failed ASSERT leaves only this
// helper, so the caller's loops go on and can report other subjects, paths and tiles too.
void expect_same(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        ASSERT_TRUE(testing_support::same_bits(got[k], want[k]))
            << what << ": single " << k << ", " << got[k] << " for " << want[k];
    }
}

TEST(RowsGrid, EveryGridSubjectEqualsItsReferenceOnEveryPath) {
    std::vector<host::Plugin> plugins;
    for (const char* name : {"latticeops", "trigridops", "featureops", "swirlops"}) {
        plugins.push_back(host::Plugin::open(testing_support::plugin_path(name)));
    }
    for (const results::LibrarySubject& s : results::grid_subjects(plugins)) {
        // Computed once, ahead of the path loop, so that all paths are held to the same singles.
        // Inside the loop, a path could only be compared with itself.
        const std::vector<float> want = s.reference();
        for (int p = 0; p < batch::path_count(); ++p) {
            batch::take_path(p);
            expect_same(s.library(), want, s.name + " on path " + batch::path_name(p));
        }
    }
    // The chosen path stays in force after the loop, so path 0 is put back before other tests run.
    batch::take_path(0);
}

// A grid form of three axes and its array form: per singles per sample.
struct Form {
    const char* name;
    // Sizes the output buffers and scales sample indices to singles, so it must agree with the
    // channel count the two calls below pass on.
    int per;
    // Takes three axes with their own lengths and writes n[0] * n[1] * n[2] samples, x running
    // fastest and z slowest. Returns 0 on success, as the array form does.
    std::function<int(const float* const* axes, const std::size_t* n, float* out)> grid;
    std::function<int(const float* const* positions, std::size_t n, float* out)> array;
};

// Three outputs of n singles each, put together sample by sample.
int cellular_interleaved(std::size_t n, float* out, const std::function<int(float*, float*, float*)>& call) {
    // The cellular calls fill three separate arrays, while the comparisons expect the singles of
    // one sample side by side. Output k of sample i goes to out[3 * i + k], so the second output
    // of sample 1 lands in out[4].
    std::vector<float> r[3] = {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
    const int status = call(r[0].data(), r[1].data(), r[2].data());
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) out[3 * i + k] = r[k][i];
    }
    return status;
}

std::vector<Form> forms() {
    using A = const float* const*;
    using N = const std::size_t*;
    return {
        {"improvednoise3_grid, 3 channels", 3,
         [](A a, N n, float* o) { return shadeops_improvednoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], 3, o); },
         [](A p, std::size_t n, float* o) { return shadeops_improvednoise3(p[0], p[1], p[2], 3, o, n); }},
        {"simplexnoise3_grid, 1 channel", 1,
         [](A a, N n, float* o) { return shadeops_simplexnoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], 1, o); },
         [](A p, std::size_t n, float* o) { return shadeops_simplexnoise3(p[0], p[1], p[2], 1, o, n); }},
        {"simplexnoise4_grid, 3 channels", 3,
         [](A a, N n, float* o) {
             // A fourth axis of length one keeps this a form of three axes. The array form takes a
             // w for each position, so it repeats the same value n times.
             const float w = -2.75f;
             return shadeops_simplexnoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], &w, 1, 3, o);
         },
         [](A p, std::size_t n, float* o) {
             const std::vector<float> w(n, -2.75f);
             return shadeops_simplexnoise4(p[0], p[1], p[2], w.data(), 3, o, n);
         }},
        {"cellularnoise_grid", 3,
         [](A a, N n, float* o) {
             return cellular_interleaved(n[0] * n[1] * n[2], o, [&](float* f1, float* f2, float* id) {
                 return shadeops_cellularnoise_grid(a[0], n[0], a[1], n[1], a[2], n[2], f1, f2, id);
             });
         },
         [](A p, std::size_t n, float* o) {
             return cellular_interleaved(n, o, [&](float* f1, float* f2, float* id) {
                 return shadeops_cellularnoise(p[0], p[1], p[2], f1, f2, id, n);
             });
         }},
    };
}

using Axes = std::array<std::vector<float>, 3>;

// Evaluates a form over whole axes or over a tile's shorter ones. The status is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<float> over_grid(const Form& f, const Axes& axes) {
    const std::size_t n[3] = {axes[0].size(), axes[1].size(), axes[2].size()};
    const float* a[3] = {axes[0].data(), axes[1].data(), axes[2].data()};
    std::vector<float> out(n[0] * n[1] * n[2] * f.per);
    EXPECT_EQ(f.grid(a, n, out.data()), 0) << f.name;
    return out;
}

// Rows of x longer than the library's blocks and tiles, over negative and
// positive coordinates with special values among them; tiles cut anywhere.
TEST(RowsGrid, LongRowsEqualTheArrayFormsAndTilesTheWholeGrid) {
    testing_support::Samples samples(2203);
    Axes axes;
    // Runs from -351.3 to about 515.6, changing sign between i = 850 and i = 851.
    for (int i = 0; i < 2100; ++i) axes[0].push_back(-351.3f + 0.413f * static_cast<float>(i));
    axes[0][100] = testing_support::special_values()[0];
    axes[0][2060] = -testing_support::special_values()[2];
    axes[1] = {-0.25f, 3.5f, -1e6f};
    axes[2] = samples.coordinates(2);
    std::array<std::vector<float>, 3> positions;
    // The nesting must follow the grid's output order, z outermost and x innermost, since whole
    // and want are compared index by index.
    for (float z : axes[2]) {
        for (float y : axes[1]) {
            for (float x : axes[0]) {
                positions[0].push_back(x);
                positions[1].push_back(y);
                positions[2].push_back(z);
            }
        }
    }
    const std::size_t count = positions[0].size();
    // Half-open ranges that must stay within the 2100 x values and 3 y values. The x cuts give
    // rows of 5, 512, 1583 and all 2100 samples; the special values at 100 and 2060 fall into
    // different partial tiles.
    const std::pair<std::size_t, std::size_t> x_cuts[] = {{0, 5}, {5, 517}, {517, 2100}, {0, 2100}};
    const std::pair<std::size_t, std::size_t> y_cuts[] = {{0, 1}, {1, 3}};
    for (int p = 0; p < batch::path_count(); ++p) {
        batch::take_path(p);
        for (const Form& f : forms()) {
            const std::string on = std::string(f.name) + " on path " + batch::path_name(p);
            // Checked against the array form first, then used as the reference from which each
            // tile's expected singles are cut.
            const std::vector<float> whole = over_grid(f, axes);
            std::vector<float> want(count * f.per);
            const float* at[3] = {positions[0].data(), positions[1].data(), positions[2].data()};
            ASSERT_EQ(f.array(at, count, want.data()), 0);
            expect_same(whole, want, on);
            for (const auto& [x0, x1] : x_cuts) {
                for (const auto& [y0, y1] : y_cuts) {
                    const Axes tile = {std::vector<float>(axes[0].begin() + x0, axes[0].begin() + x1),
                                       std::vector<float>(axes[1].begin() + y0, axes[1].begin() + y1),
                                       {axes[2][1]}};
                    std::vector<float> part;
                    for (std::size_t j = y0; j < y1; ++j) {
                        // Tiles take the second z, so the row index skips the first plane's three
                        // rows. For j = 1 the row starts at sample (3 + 1) * 2100 = 8400; with x
                        // 5..517 and three singles per sample, singles 25215 up to but not
                        // including 26751 are copied.
                        const std::size_t row = (axes[1].size() + j) * axes[0].size();
                        part.insert(part.end(), whole.begin() + (row + x0) * f.per, whole.begin() + (row + x1) * f.per);
                    }
                    expect_same(over_grid(f, tile), part,
                                on + ", tile x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " +
                                    std::to_string(y0) + ".." + std::to_string(y1));
                }
            }
        }
    }
    batch::take_path(0);
}

}  // namespace
