// The rows' own forms of the library against the plug-ins themselves: for
// every one of the 44 rows, element i of the library's result is what the
// row's entry point writes for element i's arguments, bit for bit, on every
// vector path, across block boundaries and with an output that is an input.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/frame.h"
#include "shadeops/shadeops.h"
#include "shadeops_library/batch.h"
#include "support/adaptor_family.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/samples.h"

namespace {

using Arrays = std::vector<std::vector<float>>;

// A row: the singles its arguments take, the (slot, component) singles it
// writes, and the library's call that computes them for n elements, every
// element's singles together. With alias, the first output array starts as
// the first input and is handed to the library as that input too.
struct RowCase {
    std::string plugin, call;
    int inputs;
    std::vector<std::pair<int, int>> outputs;
    std::function<int(const Arrays& in, std::size_t n, bool alias, std::vector<float>& out)> library;
    bool aliases;
};

const char* const kResults[] = {"float", "vector", "point", "color"};
using NoiseRows = int (*)(const float* const* c, int channels, float* out, std::size_t n);

template <int (*F1)(const float*, int, float*, size_t), int (*F2)(const float*, const float*, int, float*, size_t),
          int (*F3)(const float*, const float*, const float*, int, float*, size_t),
          int (*F4)(const float*, const float*, const float*, const float*, int, float*, size_t)>
int noise_rows(int dim, const float* const* c, int channels, float* out, std::size_t n) {
    switch (dim) {
        case 1: return F1(c[0], channels, out, n);
        case 2: return F2(c[0], c[1], channels, out, n);
        case 3: return F3(c[0], c[1], c[2], channels, out, n);
        default: return F4(c[0], c[1], c[2], c[3], channels, out, n);
    }
}

// The inputs of a call, the first replaced by out when aliased.
std::vector<const float*> pointers(const Arrays& in, std::size_t count, bool alias, std::vector<float>& out) {
    std::vector<const float*> p;
    for (std::size_t a = 0; a < count; ++a) p.push_back(in[a].data());
    if (alias) {
        std::copy(in[0].begin(), in[0].end(), out.begin());
        p[0] = out.data();
    }
    return p;
}

void add_noise_family(std::vector<RowCase>& cases, const std::string& plugin, const std::string& family,
                      int (*rows)(int, const float* const*, int, float*, std::size_t)) {
    for (int dim = 1; dim <= 4; ++dim) {
        for (const char* result : kResults) {
            const int channels = std::string(result) == "float" ? 1 : 3;
            RowCase c;
            c.plugin = plugin;
            c.call = testing_support::family_call(family, result, dim);
            c.inputs = dim;
            for (int k = 0; k < channels; ++k) c.outputs.push_back({0, k});
            c.aliases = channels == 1;
            c.library = [=](const Arrays& in, std::size_t n, bool alias, std::vector<float>& out) {
                out.assign(n * channels, 0.0f);
                return rows(dim, pointers(in, dim, alias, out).data(), channels, out.data(), n);
            };
            cases.push_back(c);
        }
    }
}

// The cellular rows: F1 as the result, or the first 1 to 3 of F1, F2 and the
// identifier in the argument slots after the position.
void add_cellular(std::vector<RowCase>& cases) {
    const char* positions[] = {"(float, float", "(point"};
    for (int p = 0; p < 2; ++p) {
        for (int results = 0; results <= 3; ++results) {
            RowCase c;
            c.plugin = "featureops";
            c.inputs = p ? 3 : 2;
            c.call = std::string(results ? "void" : "float") + " cellularnoise" + positions[p];
            for (int k = 0; k < results; ++k) c.call += ", float";
            c.call += ")";
            const int first_slot = p ? 2 : 3;
            if (results == 0) c.outputs.push_back({0, 0});
            for (int k = 0; k < results; ++k) c.outputs.push_back({first_slot + k, 0});
            c.aliases = true;
            const int count = results ? results : 1;
            c.library = [=](const Arrays& in, std::size_t n, bool alias, std::vector<float>& out) {
                std::vector<float> f[3] = {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
                const std::vector<float> zeros(n, 0.0f);
                std::vector<const float*> c = pointers(in, p ? 3 : 2, alias, f[0]);
                if (!p) c.push_back(zeros.data());
                const int status = shadeops_cellularnoise(c[0], c[1], c[2], f[0].data(),
                                                          count > 1 ? f[1].data() : nullptr,
                                                          count > 2 ? f[2].data() : nullptr, n);
                out.clear();
                for (std::size_t i = 0; i < n; ++i) {
                    for (int k = 0; k < count; ++k) out.push_back(f[k][i]);
                }
                return status;
            };
            cases.push_back(c);
        }
    }
}

// The rotating rows: (x, y, angle) or (point, angle), with the derivatives in
// the argument slots after the angle.
void add_rotating(std::vector<RowCase>& cases) {
    for (int dim : {2, 3}) {
        for (bool derivatives : {false, true}) {
            RowCase c;
            c.plugin = "swirlops";
            c.inputs = dim + 1;
            c.call = dim == 2 ? "float srdnoise(float, float, float" : "float srdnoise(point, float";
            if (derivatives) c.call += dim == 2 ? ", float, float" : ", float, float, float";
            c.call += ")";
            c.outputs.push_back({0, 0});
            const int first_slot = dim == 2 ? 4 : 3;
            for (int a = 0; derivatives && a < dim; ++a) c.outputs.push_back({first_slot + a, 0});
            c.aliases = true;
            const int count = derivatives ? dim + 1 : 1;
            c.library = [=](const Arrays& in, std::size_t n, bool alias, std::vector<float>& out) {
                std::vector<std::vector<float>> f(4, std::vector<float>(n));
                const std::vector<const float*> c = pointers(in, dim + 1, alias, f[0]);
                const auto d = [&](int k) { return derivatives ? f[k].data() : nullptr; };
                const int status = dim == 2
                                       ? shadeops_srdnoise2(c[0], c[1], c[2], f[0].data(), d(1), d(2), n)
                                       : shadeops_srdnoise3(c[0], c[1], c[2], c[3], f[0].data(), d(1), d(2), d(3), n);
                out.clear();
                for (std::size_t i = 0; i < n; ++i) {
                    for (int k = 0; k < count; ++k) out.push_back(f[k][i]);
                }
                return status;
            };
            cases.push_back(c);
        }
    }
}

std::vector<RowCase> all_rows() {
    std::vector<RowCase> cases;
    add_noise_family(cases, "latticeops", "improvednoise",
                     noise_rows<shadeops_improvednoise1, shadeops_improvednoise2, shadeops_improvednoise3,
                                shadeops_improvednoise4>);
    add_noise_family(cases, "trigridops", "simplexnoise",
                     noise_rows<shadeops_simplexnoise1, shadeops_simplexnoise2, shadeops_simplexnoise3,
                                shadeops_simplexnoise4>);
    add_cellular(cases);
    add_rotating(cases);
    return cases;
}

// Coordinates of every kind for four axes, the special values strewn among
// them; long enough to cross the library's blocks.
Arrays inputs(std::size_t n) {
    testing_support::Samples samples(22);
    const std::vector<float> specials = testing_support::special_values();
    Arrays in;
    for (int a = 0; a < 4; ++a) in.push_back(samples.coordinates(static_cast<int>(n)));
    for (std::size_t i = 0; i < n; i += 5) in[(i / 5) % 4][i] = specials[(i / 5) % specials.size()];
    return in;
}

// What the row's entry point writes for each element, every element's
// singles together.
std::vector<float> plugin_values(const RowCase& c, const Arrays& in, std::size_t n) {
    const host::Row& row = testing_support::row(c.plugin, c.call);
    std::vector<float> want;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<float> values;
        for (int a = 0; a < c.inputs; ++a) values.push_back(in[a][i]);
        host::Frame frame = testing_support::frame_for(row, values);
        EXPECT_EQ(frame.call(row.entry), 0);
        for (const auto& [slot, component] : c.outputs) want.push_back(frame.slot(slot)[component]);
    }
    return want;
}

TEST(Rows, EveryRowEqualsItsEntryPointOnEveryPath) {
    constexpr std::size_t n = 1100;
    const Arrays in = inputs(n);
    const std::vector<RowCase> cases = all_rows();
    ASSERT_EQ(cases.size(), 44u);
    for (const RowCase& c : cases) {
        const std::vector<float> want = plugin_values(c, in, n);
        for (int p = 0; p < batch::path_count(); ++p) {
            batch::take_path(p);
            for (bool alias : {false, true}) {
                if (alias && !c.aliases) continue;
                std::vector<float> got;
                ASSERT_EQ(c.library(in, n, alias, got), 0) << c.call;
                ASSERT_EQ(got.size(), want.size()) << c.call;
                const std::size_t per = c.outputs.size();
                for (std::size_t k = 0; k < got.size(); ++k) {
                    ASSERT_TRUE(testing_support::same_bits(got[k], want[k]))
                        << c.call << " on path " << batch::path_name(p) << (alias ? ", aliased" : "") << ": element "
                        << k / per << " (" << in[0][k / per] << ", " << in[1][k / per] << ", " << in[2][k / per]
                        << ", " << in[3][k / per] << "), single " << k % per << ": " << got[k] << " for "
                        << want[k];
                }
            }
        }
    }
    batch::take_path(0);
}

}  // namespace
