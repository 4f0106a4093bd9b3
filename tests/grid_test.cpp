// The grid forms: every sample bit for bit the position-array form at the
// same position, on every path; tiles that reproduce the whole grid; empty
// axes; statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "shadeops/shadeops.h"
#include "shadeops_library/batch.h"
#include "support/compare.h"
#include "support/samples.h"

namespace {

using Words = std::vector<std::uint64_t>;

using testing_support::word;

// Per-axis coordinates as a texture bake has them: x at a fine step across
// cells, negative and positive, through integers, ending in two special
// values; the other axes at a coarser step with integers, values a step
// from a cell boundary, random coordinates of every kind and the special
// values strewn among them. Or, scattered, every coordinate of a random
// kind. The cellular axes are the same as doubles, with magnitudes beyond
// the cubes' 32-bit range added.
struct Axes {
    // The axes x, y, z and w in that order. Several axes may hold NaN or infinity among their
    // coordinates, so results are compared as words and not as floats.
    std::vector<float> f[4];
    // Only x, y and z, for the cellular noise. Each must be as long as the float axis of the same
    // index, because whole() takes its lengths from f alone and the same tile then indexes d.
    std::vector<double> d[3];
};

// Builds the axes with 162, 29, 9 and 4 coordinates. The unequal lengths make a mixed-up axis or
// stride show as a wrong sample, and the total for four axes is still only 169128 samples.
Axes make_axes(bool scattered) {
    const std::size_t lengths[4] = {162, 29, 9, 4};
    const std::vector<float> specials = testing_support::special_values();
    // nextafter towards zero gives the last float before the integer, so 5 becomes a value still
    // in the cell from 4 to 5, and -5 a value in the cell from -5 to -4. Negative zero sits
    // exactly on a boundary with its sign bit set.
    const float boundaries[] = {3.0f, -1.0f, std::nextafter(5.0f, 0.0f), std::nextafter(-5.0f, 0.0f), 255.5f, -0.0f};
    testing_support::Samples samples(scattered ? 29 : 23);
    Axes a;
    float c = -2.0f;
    // The step is 1/32, which a float holds exactly, so c gathers no rounding error and meets
    // every integer from -2 to 2 exactly. The bound i + 2 leaves room for the two special values
    // pushed next: 160 steps, the last at 2.96875.
    for (std::size_t i = 0; i + 2 < lengths[0]; ++i, c += 0.03125f) a.f[0].push_back(scattered ? samples.coordinate() : c);
    a.f[0].push_back(specials[0]);
    a.f[0].push_back(specials[2]);
    for (int k = 1; k < 4; ++k) {
        c = -2.3f;
        for (std::size_t i = 0; i < lengths[k]; ++i, c += 0.375f) {
            // The index modulo 7 picks the kind of coordinate, and i / 7 + k shifts the table
            // lookup so that axes and rounds draw different entries. On w, with k = 3, the four
            // values are -2.3, boundaries[3], -1.55 and specials[3 % size].
            const std::size_t m = i % 7;
            a.f[k].push_back(scattered || m == 5 ? samples.coordinate()
                             : m == 3            ? specials[(i / 7 + k) % specials.size()]
                             : m == 1            ? boundaries[(i / 7 + k) % 6]
                                                 : c);
        }
    }
    // The magnitudes lie around the end of the 32-bit cubes. Divided by the cube size of about
    // 2.5116 that the cellular test below uses, 5.3e9 gives about 2.11e9, just under 2^31, while
    // -5.4e9 gives about -2.15e9, just past -2^31.
    const double wide[] = {1e10, -6e9, 5.3e9, -5.4e9, 1e300};
    for (int k = 0; k < 3; ++k) {
        for (float v : a.f[k]) a.d[k].push_back(v);
        // On x the replacement starts at index 150, so the fine run before it stays unbroken. On y
        // it falls on indices 2, 15 and 28, which take wide[2], wide[0] and wide[3]; z is long
        // enough for index 2 only.
        const std::size_t first = k == 0 ? 150 : 2;
        for (std::size_t i = first; i < a.d[k].size(); i += 13) a.d[k][i] = wide[i % 5];
    }
    return a;
}

// A tile: the first index and the length on every axis.
struct Tile {
    // Axes that a noise doesn't have keep first 0 and count 1. The products and the four nested
    // loops then work unchanged for two, three or four dimensions.
    std::size_t first[4] = {};
    std::size_t count[4] = {1, 1, 1, 1};
    std::size_t size() const { return count[0] * count[1] * count[2] * count[3]; }
};

// The lengths come from the float axes for every case, the cellular ones included. This is right
// only while d[k] and f[k] have the same length.
Tile whole(const Axes& a, int dims) {
    Tile t;
    for (int k = 0; k < dims; ++k) t.count[k] = a.f[k].size();
    return t;
}

// The tile's dense positions, x fastest.
template <class T, std::size_t K>
std::vector<std::vector<T>> expand(const std::vector<T> (&axes)[K], const Tile& t, int dims) {
    // K is 4 for the float axes and 3 for the doubles, and dims must not exceed it. The innermost
    // loop stops at dims, so the double axes are never indexed with 3. The order of the samples
    // must match that of the grid output, or equal values would be compared at different places.
    std::vector<std::vector<T>> p(dims);
    for (std::size_t l = 0; l < t.count[3]; ++l)
        for (std::size_t k = 0; k < t.count[2]; ++k)
            for (std::size_t j = 0; j < t.count[1]; ++j)
                for (std::size_t i = 0; i < t.count[0]; ++i) {
                    const std::size_t at[4] = {i, j, k, l};
                    for (int d = 0; d < dims; ++d) p[d].push_back(axes[d][t.first[d] + at[d]]);
                }
    return p;
}

// Turns each output into an integer word. Words compare with plain equality, so a NaN result can
// match another NaN, which comparing the floating-point values would never allow.
template <class T>
void append(Words& w, const std::vector<T>& v) {
    for (T x : v) w.push_back(word(x));
}

// One grid form: its call over a tile, and the position-array form over the
// tile's dense positions; each gives its outputs one after another.
struct Case {
    // The pointer is kept without a copy, so it must outlive the case; the callers pass string
    // literals.
    const char* name;
    int dims;
    // Returns outputs times t.size() words: all samples of the first output, then all of the
    // second, and so on. The tile test relies on this layout to find the number of outputs and to
    // put the tiles together.
    std::function<Words(const Axes&, const Tile&)> grid;
    std::function<Words(const Axes&, const Tile&)> points;
};

// The start of the tile's stretch on axis k. The grid calls take a pointer and a length per axis,
// so a tile needs no copy of its coordinates.
const float* axis(const Axes& a, const Tile& t, int k) { return a.f[k].data() + t.first[k]; }
const double* daxis(const Axes& a, const Tile& t, int k) { return a.d[k].data() + t.first[k]; }

// The float noises of one output: the grid call and the array call given
// the axes' or positions' pointers and the output.
using FloatGrid = std::function<int(const float* const*, const std::size_t*, float*)>;
using FloatPoints = std::function<int(const float* const*, float*, std::size_t)>;

// Wraps a pair of calls with one float output into a Case. The lambdas are stored and run after
// this function has returned, so they capture g, p and dims by value; references would dangle.
Case float_case(const char* name, int dims, FloatGrid g, FloatPoints p) {
    Case c{name, dims, nullptr, nullptr};
    c.grid = [=](const Axes& a, const Tile& t) {
        std::vector<float> out(t.size());
        // All four pointers are formed whatever dims is, since every float axis exists. The call
        // passed in as g uses only the ones it needs.
        const float* ax[4] = {axis(a, t, 0), axis(a, t, 1), axis(a, t, 2), axis(a, t, 3)};
        // A failed status is reported with EXPECT because the ASSERT macros return without a value
        // and don't compile in a lambda that returns Words.
        EXPECT_EQ(g(ax, t.count, out.data()), 0);
        Words w;
        append(w, out);
        return w;
    };
    c.points = [=](const Axes& a, const Tile& t) {
        const auto pos = expand(a.f, t, dims);
        std::vector<float> out(t.size());
        // Entries from dims on stay null, as expand() makes only dims position arrays.
        const float* ps[4] = {};
        for (int d = 0; d < dims; ++d) ps[d] = pos[d].data();
        EXPECT_EQ(p(ps, out.data(), t.size()), 0);
        Words w;
        append(w, out);
        return w;
    };
    return c;
}

using A = const float* const*;
using N = const std::size_t*;

// Every case gives both forms the same fixed arguments, such as periods or angle. When adding one,
// change both lambdas together, or the comparison is between two different functions.
std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back(float_case(
        "noise2", 2, [](A a, N n, float* o) { return shadeops_noise2_grid(a[0], n[0], a[1], n[1], o); },
        [](A p, float* o, std::size_t n) { return shadeops_noise2(p[0], p[1], o, n); }));
    c.push_back(float_case(
        "noise3", 3, [](A a, N n, float* o) { return shadeops_noise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], o); },
        [](A p, float* o, std::size_t n) { return shadeops_noise3(p[0], p[1], p[2], o, n); }));
    c.push_back(float_case(
        "noise4", 4,
        [](A a, N n, float* o) { return shadeops_noise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], o); },
        [](A p, float* o, std::size_t n) { return shadeops_noise4(p[0], p[1], p[2], p[3], o, n); }));
    // Periods small, odd, the plain noise's and above it.
    c.push_back(float_case(
        "pnoise2", 2, [](A a, N n, float* o) { return shadeops_pnoise2_grid(a[0], n[0], a[1], n[1], 1, 300, o); },
        [](A p, float* o, std::size_t n) { return shadeops_pnoise2(p[0], p[1], 1, 300, o, n); }));
    c.push_back(float_case(
        "pnoise3", 3,
        [](A a, N n, float* o) { return shadeops_pnoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], 3, 256, 5, o); },
        [](A p, float* o, std::size_t n) { return shadeops_pnoise3(p[0], p[1], p[2], 3, 256, 5, o, n); }));
    // The four periods differ from each other, so a grid call that applied one of them to the
    // wrong axis would give different samples.
    c.push_back(float_case(
        "pnoise4", 4,
        [](A a, N n, float* o) {
            return shadeops_pnoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], 7, 256, 512, 2, o);
        },
        [](A p, float* o, std::size_t n) { return shadeops_pnoise4(p[0], p[1], p[2], p[3], 7, 256, 512, 2, o, n); }));
    c.push_back(float_case(
        "snoise2", 2, [](A a, N n, float* o) { return shadeops_snoise2_grid(a[0], n[0], a[1], n[1], o); },
        [](A p, float* o, std::size_t n) { return shadeops_snoise2(p[0], p[1], o, n); }));
    c.push_back(float_case(
        "snoise3", 3, [](A a, N n, float* o) { return shadeops_snoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], o); },
        [](A p, float* o, std::size_t n) { return shadeops_snoise3(p[0], p[1], p[2], o, n); }));
    c.push_back(float_case(
        "snoise4", 4,
        [](A a, N n, float* o) { return shadeops_snoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], o); },
        [](A p, float* o, std::size_t n) { return shadeops_snoise4(p[0], p[1], p[2], p[3], o, n); }));

    // The rotating noises at an ordinary angle and one whose quick sine is
    // not used, with and without derivatives.
    for (float angle : {0.7f, 1e30f}) {
        // Covers both ways of calling: every derivative pointer given, or every one null. Passing
        // only some of them is an error, which the status test checks.
        for (bool derivatives : {false, true}) {
            Case r2{derivatives ? "srdnoise2 with derivatives" : "srdnoise2", 2, nullptr, nullptr};
            // Captures angle and derivatives by value, because both are loop variables that are
            // gone by the time the case runs.
            r2.grid = [=](const Axes& a, const Tile& t) {
                std::vector<std::vector<float>> o(3, std::vector<float>(t.size()));
                EXPECT_EQ(shadeops_srdnoise2_grid(axis(a, t, 0), t.count[0], axis(a, t, 1), t.count[1], angle,
                                                  o[0].data(), derivatives ? o[1].data() : nullptr,
                                                  derivatives ? o[2].data() : nullptr),
                          0);
                Words w;
                // Without derivatives only the first output is compared, as the others were passed
                // as null and hold just their initial zeros. With them the result has three times
                // t.size() words here, and four times in the 3-D case.
                for (int k = 0; k < (derivatives ? 3 : 1); ++k) append(w, o[k]);
                return w;
            };
            r2.points = [=](const Axes& a, const Tile& t) {
                const auto p = expand(a.f, t, 2);
                // The grid form takes one angle for all samples and the array form one per sample,
                // so the same angle is repeated for every position.
                const std::vector<float> angles(t.size(), angle);
                std::vector<std::vector<float>> o(3, std::vector<float>(t.size()));
                EXPECT_EQ(shadeops_srdnoise2(p[0].data(), p[1].data(), angles.data(), o[0].data(),
                                             derivatives ? o[1].data() : nullptr, derivatives ? o[2].data() : nullptr,
                                             t.size()),
                          0);
                Words w;
                for (int k = 0; k < (derivatives ? 3 : 1); ++k) append(w, o[k]);
                return w;
            };
            c.push_back(r2);

            Case r3{derivatives ? "srdnoise3 with derivatives" : "srdnoise3", 3, nullptr, nullptr};
            r3.grid = [=](const Axes& a, const Tile& t) {
                std::vector<std::vector<float>> o(4, std::vector<float>(t.size()));
                EXPECT_EQ(shadeops_srdnoise3_grid(axis(a, t, 0), t.count[0], axis(a, t, 1), t.count[1], axis(a, t, 2),
                                                  t.count[2], angle, o[0].data(), derivatives ? o[1].data() : nullptr,
                                                  derivatives ? o[2].data() : nullptr,
                                                  derivatives ? o[3].data() : nullptr),
                          0);
                Words w;
                for (int k = 0; k < (derivatives ? 4 : 1); ++k) append(w, o[k]);
                return w;
            };
            r3.points = [=](const Axes& a, const Tile& t) {
                const auto p = expand(a.f, t, 3);
                const std::vector<float> angles(t.size(), angle);
                std::vector<std::vector<float>> o(4, std::vector<float>(t.size()));
                EXPECT_EQ(shadeops_srdnoise3(p[0].data(), p[1].data(), p[2].data(), angles.data(), o[0].data(),
                                             derivatives ? o[1].data() : nullptr, derivatives ? o[2].data() : nullptr,
                                             derivatives ? o[3].data() : nullptr, t.size()),
                          0);
                Words w;
                for (int k = 0; k < (derivatives ? 4 : 1); ++k) append(w, o[k]);
                return w;
            };
            c.push_back(r3);
        }
    }

    // The cellular basis: F1 alone, and F1, F2 and the identifier.
    for (bool all : {false, true}) {
        Case w{all ? "worley" : "worley F1 only", 3, nullptr, nullptr};
        // Shared by both forms so that their outputs are joined in the same order. F2 and the
        // identifiers are added only when they were asked for. It captures by value and is itself
        // copied into the two lambdas below, which outlive this iteration.
        const auto words = [all](const std::vector<double>& f1, const std::vector<double>& f2,
                                 const std::vector<std::uint32_t>& id) {
            Words r;
            append(r, f1);
            if (all) {
                append(r, f2);
                append(r, id);
            }
            return r;
        };
        w.grid = [=](const Axes& a, const Tile& t) {
            std::vector<double> f1(t.size()), f2(t.size());
            std::vector<std::uint32_t> id(t.size());
            EXPECT_EQ(shadeops_worley_grid(daxis(a, t, 0), t.count[0], daxis(a, t, 1), t.count[1], daxis(a, t, 2),
                                           t.count[2], f1.data(), all ? f2.data() : nullptr, all ? id.data() : nullptr),
                      0);
            return words(f1, f2, id);
        };
        // Expands the double axes, not the float ones, so the wide magnitudes that make_axes()
        // puts into d reach the array form too.
        w.points = [=](const Axes& a, const Tile& t) {
            const auto p = expand(a.d, t, 3);
            std::vector<double> f1(t.size()), f2(t.size());
            std::vector<std::uint32_t> id(t.size());
            EXPECT_EQ(shadeops_worley(p[0].data(), p[1].data(), p[2].data(), f1.data(), all ? f2.data() : nullptr,
                                      all ? id.data() : nullptr, t.size()),
                      0);
            return words(f1, f2, id);
        };
        c.push_back(w);
    }
    return c;
}

// Stops at the first difference, so one wrong case gives one message and not thousands. ASSERT
// leaves only this function: the caller goes on with its next case.
void expect_same(const Words& got, const Words& want, std::size_t samples, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        // The words hold one output after another, so the quotient is the output and the remainder
        // the sample. With 4698 samples per output, word 4700 is output 1, sample 2.
        ASSERT_EQ(got[k], want[k]) << what << ": output " << k / samples << ", sample " << k % samples;
    }
}

// Rows of x coordinates at one step, the other axes short, or as long as
// the baked axes, so that short rows fill many blocks.
struct Rows {
    const char* name;
    float first, step;
    std::size_t length;
    // The lengths of y, z and w.
    std::size_t columns[3] = {3, 2, 2};
};

// Starts from the baked axes so that y, z and w keep their special and boundary values, then
// replaces x and fits the other lengths.
Axes rows_of(const Rows& r) {
    Axes a = make_axes(false);
    a.f[0].clear();
    // Each coordinate is computed from its index and not by adding up the step, so rounding errors
    // don't pile up over rows of 2500.
    for (std::size_t i = 0; i < r.length; ++i) a.f[0].push_back(r.first + static_cast<float>(i) * r.step);
    for (int k = 1; k < 4; ++k) {
        std::vector<float>& c = a.f[k];
        // A shorter column keeps the first baked values. A longer one goes on from its present
        // length: y stretched from 29 to 300 continues with -1.3 + 0.41 * 29 = 10.59.
        if (r.columns[k - 1] <= c.size()) c.resize(r.columns[k - 1]);
        while (c.size() < r.columns[k - 1]) c.push_back(-1.3f + 0.41f * static_cast<float>(c.size()));
    }
    // Rebuilds the double axes from the new float ones. Their lengths must follow the change, and
    // the wide magnitudes from make_axes() are dropped on the way.
    for (int k = 0; k < 3; ++k) a.d[k].assign(a.f[k].begin(), a.f[k].end());
    return a;
}

// Rows longer than the kernels take in one piece, in runs of many samples
// in one x cell and of one; rows crossing a cell every sample or two; rows
// shorter than a group of vectors and shorter than half of one; rows of one
// sample and of a few, and rows of whole groups, over many blocks; short
// rows whose blocks start on the same places of y and z as the block before;
// rows laid end to end over y taken a piece at a time.
TEST(Grid, RowsOfAnyRunLengthEqualThePositionArrayForm) {
    // A step of 0.0078125 is 1/128, so 128 samples share each unit of x. A step of 1.37 is longer
    // than a unit, so no two neighbours share one. Negative steps run through x backwards. Where
    // no columns are given, y, z and w have 3, 2 and 2 values.
    const Rows rows[] = {{"long rows", -7.3f, 0.0078125f, 2500},
                         {"long rows of a cell a sample", -1717.7f, 1.37f, 2500},
                         {"rows of whole blocks", -3.1f, 0.37f, 1088},
                         {"a cell every sample or two", -20.1f, 0.7f, 45},
                         {"rows of 21", -9.9f, 1.37f, 21},
                         {"rows of 7", 3.3f, -1.37f, 7},
                         {"rows of 7 over long columns", 3.3f, -1.37f, 7, {29, 9, 4}},
                         {"rows of 12 over long columns", 2.9f, -0.37f, 12, {29, 9, 4}},
                         {"rows of 16 over long columns", -1.1f, 0.37f, 16, {29, 9, 4}},
                         {"rows of 3 over long columns", 0.2f, 0.61f, 3, {29, 9, 4}},
                         {"rows of 1 over long columns", 1.7f, 1.0f, 1, {29, 9, 4}},
                         {"rows of 4 over columns that blocks repeat", -0.6f, 0.37f, 4, {4, 8, 16}},
                         {"rows of 5 over columns of several pieces", 1.9f, -0.61f, 5, {300, 2, 2}},
                         {"rows of 1 over columns of several pieces", -3.7f, 0.61f, 1, {300, 2, 2}},
                         {"rows of 27", -2.2f, 0.37f, 27, {29, 9, 4}},
                         {"rows of 128", -4.4f, 0.37f, 128},
                         {"rows of 100", -4.4f, 0.37f, 100}};
    for (const Rows& r : rows) {
        const Axes axes = rows_of(r);
        for (int p = 0; p < batch::path_count(); ++p) {
            // The path stays in force for the calls that follow, so both the grid form and the
            // array form run on path p.
            batch::take_path(p);
            for (const Case& c : cases()) {
                const Tile t = whole(axes, c.dims);
                const std::string what = std::string(c.name) + " on path " + batch::path_name(p) + ", " + r.name;
                expect_same(c.grid(axes, t), c.points(axes, t), t.size(), what.c_str());
            }
        }
    }
    // Leaves path 0 in force for whatever runs next. This line is reached after a mismatch too, as
    // expect_same() returns only from itself.
    batch::take_path(0);
}

TEST(Grid, EqualsThePositionArrayFormOnEveryPath) {
    for (bool scattered : {false, true}) {
        // The axes are made once and shared by all paths, so every path is given the same
        // coordinates.
        const Axes axes = make_axes(scattered);
        for (int p = 0; p < batch::path_count(); ++p) {
            batch::take_path(p);
            for (const Case& c : cases()) {
                const Tile t = whole(axes, c.dims);
                const std::string what = std::string(c.name) + " on path " + batch::path_name(p) +
                                         (scattered ? ", scattered axes" : "");
                expect_same(c.grid(axes, t), c.points(axes, t), t.size(), what.c_str());
            }
        }
    }
    batch::take_path(0);
}

// Tiles of several shapes, cut at every multiple of their size along each
// axis, put together, give the whole grid's bits.
TEST(Grid, TilesOfAnySizeReproduceTheWholeGrid) {
    const Axes axes = make_axes(false);
    // The first shape makes a grid call for every single sample. The last cuts x into 100 and 62,
    // and y into four tiles of 7 and one of 1, while z and w stay whole.
    const std::size_t shapes[][4] = {{1, 1, 1, 1}, {5, 3, 2, 3}, {17, 1, 4, 1}, {100, 7, 9, 4}};
    for (int p = 0; p < batch::path_count(); ++p) {
        batch::take_path(p);
        for (const Case& c : cases()) {
            const Tile all = whole(axes, c.dims);
            // The reference is the whole grid on the same path; the test above ties that to the
            // array form.
            const Words want = c.grid(axes, all);
            // Gives the number of outputs from the layout of the words, for example 4 for
            // srdnoise3 with derivatives. The whole grid is never empty here, so the division is
            // sound.
            const std::size_t outputs = want.size() / all.size();
            for (const auto& shape : shapes) {
                // Filled with all bits set, so that a sample no tile has covered stands out and
                // isn't taken for a result of zero.
                Words got(want.size(), ~std::uint64_t{0});
                Tile t;
                for (t.first[3] = 0; t.first[3] < all.count[3]; t.first[3] += shape[3])
                    for (t.first[2] = 0; t.first[2] < all.count[2]; t.first[2] += shape[2])
                        for (t.first[1] = 0; t.first[1] < all.count[1]; t.first[1] += shape[1])
                            for (t.first[0] = 0; t.first[0] < all.count[0]; t.first[0] += shape[0]) {
                                // Cuts the last tile on an axis to what is left. With a shape of 5
                                // on 162 coordinates the last tile starts at 160 and has 2. Axes
                                // the noise lacks have a count of 1, so they get a single tile of
                                // length 1.
                                for (int k = 0; k < 4; ++k)
                                    t.count[k] = std::min(shape[k], all.count[k] - t.first[k]);
                                const Words part = c.grid(axes, t);
                                // Runs through the tile's words without a reset between outputs.
                                // The loops must therefore keep the order of the grid's output:
                                // output outermost, x innermost.
                                std::size_t at = 0;
                                for (std::size_t o = 0; o < outputs; ++o)
                                    for (std::size_t l = 0; l < t.count[3]; ++l)
                                        for (std::size_t k = 0; k < t.count[2]; ++k)
                                            for (std::size_t j = 0; j < t.count[1]; ++j)
                                                for (std::size_t i = 0; i < t.count[0]; ++i) {
                                                    // The sample's index in the whole grid, with the
                                                    // tile's origin added on each axis. For a 162 by 29
                                                    // grid, a tile at x 5, y 3 and the sample i = 1, j =
                                                    // 2 in it, that is (3 + 2) * 162 + 5 + 1 = 816.
                                                    const std::size_t g =
                                                        (((t.first[3] + l) * all.count[2] + t.first[2] + k) *
                                                             all.count[1] +
                                                         t.first[1] + j) *
                                                            all.count[0] +
                                                        t.first[0] + i;
                                                    got[o * all.size() + g] = part[at++];
                                                }
                            }
                const std::string what = std::string(c.name) + " on path " + batch::path_name(p) + " in tiles of " +
                                         std::to_string(shape[0]) + "x" + std::to_string(shape[1]) + "x" +
                                         std::to_string(shape[2]) + "x" + std::to_string(shape[3]);
                expect_same(got, want, all.size(), what.c_str());
            }
        }
    }
    batch::take_path(0);
}

// The cellular grid searches the samples of a row in one cube together, and
// the others one by one: runs of every length from one to past two groups
// of lanes, each in no order over its cube, negative and positive, between
// coordinates that have no cube; rows whose y or z has none, or lies on a
// cube face, or next to the end of the 32-bit cubes. F1 alone, and F1, F2
// and the identifier.
TEST(Grid, WorleyRunsOfEveryLengthEqualThePositionArrayForm) {
    // Turns a position counted in cubes into a coordinate: 3.5 cubes become about 8.79.
    constexpr double kInverseScale = 2.5116162250408136;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double no_cube[] = {nan, inf, -inf, 6e9, -1e300};
    std::vector<double> x;
    for (int length = 1; length <= 19; ++length) {
        // Gives each run its own cube, from -9 for length 1 to 9 for length 19, so neighbouring
        // runs never merge into a longer one.
        const double cube = length - 10;
        // Adding 0.5 before dividing keeps every fraction strictly between 0 and 1, off the cube's
        // faces. For length 5 the cube is -5 and the fractions come as 0.1, 0.5, 0.9, 0.3, 0.7.
        for (int k = 0; k < length; ++k) x.push_back((cube + ((k * 7) % length + 0.5) / length) * kInverseScale);
        // Follows the runs of 4, 8, 12 and 16 with NaN, infinity, minus infinity and 6e9, so some
        // runs end at a sample that can't join a cube and others directly at the next cube.
        if (length % 4 == 0) x.push_back(no_cube[length / 4 - 1]);
    }
    // The multiples of the cube size and -0.0 lie on faces, and 0.7 inside a cube. 5.3e9 is about
    // cube 2.11e9, still within 32 bits, while -6e9 is about -2.39e9 and beyond them.
    const std::vector<double> y = {3.0 * kInverseScale, -0.0, -2.0 * kInverseScale, 0.7, nan, 5.3e9, -6e9};
    const std::vector<double> z = {-1.3, inf, 12.0};
    // The dense positions for the array form, with x innermost to match the order in which the
    // grid writes its samples.
    std::vector<double> p[3];
    for (double c : z)
        for (double b : y)
            for (double a : x) {
                p[0].push_back(a);
                p[1].push_back(b);
                p[2].push_back(c);
            }
    const std::size_t n = p[0].size();
    for (bool all : {false, true}) {
        // Index 0 holds the results of the grid form and index 1 those of the array form.
        std::vector<double> f1[2], f2[2];
        std::vector<std::uint32_t> id[2];
        for (int form = 0; form < 2; ++form) {
            // resize() fills with zeros. When F2 and the identifier aren't asked for, both forms
            // keep these zeros, so the loop below can compare all three without a special case.
            f1[form].resize(n);
            f2[form].resize(n);
            id[form].resize(n);
        }
        ASSERT_EQ(shadeops_worley_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), f1[0].data(),
                                       all ? f2[0].data() : nullptr, all ? id[0].data() : nullptr),
                  0);
        ASSERT_EQ(shadeops_worley(p[0].data(), p[1].data(), p[2].data(), f1[1].data(), all ? f2[1].data() : nullptr,
                                  all ? id[1].data() : nullptr, n),
                  0);
        for (std::size_t i = 0; i < n; ++i) {
            // Builds the message from the current i. It is called only when an assertion fails, so
            // passing samples cost no formatting.
            const auto where = [&] {
                return testing::Message() << "sample " << i << " at (" << p[0][i] << ", " << p[1][i] << ", " << p[2][i] << ")";
            };
            ASSERT_EQ(word(f1[0][i]), word(f1[1][i])) << where();
            ASSERT_EQ(word(f2[0][i]), word(f2[1][i])) << where();
            ASSERT_EQ(id[0][i], id[1][i]) << where();
        }
    }
}

// Twice this value no longer fits in size_t, so an axis of this length beside one of 2 overflows
// the sample count.
constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

// One call of each grid form whose arguments make it fail, or not, and what
// it must return.
struct Refusal {
    const char* what;
    // Receives a fresh output array for each row. The extra outputs are captured by reference from
    // the test instead, so they have to be declared before the table.
    std::function<int(float* out)> call;
    // The expected return value, with 0 for success.
    int status;
};

TEST(Grid, StatusesAndNothingWrittenWhenRefused) {
    const float v[3] = {0.3f, 1.7f, -2.2f};
    const double d[3] = {0.3, 1.7, -2.2};
    float o2[3], o3[3];
    double f[3];
    // The rows also fix which answer wins. A null pointer comes before a count overflow and before
    // a bad period. A bad period is reported even for an empty grid. An empty axis makes null
    // pointers and huge lengths elsewhere acceptable. In the overflow rows the axes hold just
    // three values, so the call must return before reading them by their stated length.
    const Refusal refusals[] = {
        {"an empty axis with every pointer null", [](float*) { return shadeops_noise3_grid(nullptr, 3, nullptr, 0, nullptr, 3, nullptr); }, 0},
        {"an empty first axis, 4-D", [](float*) { return shadeops_snoise4_grid(nullptr, 0, nullptr, 2, nullptr, 2, nullptr, 2, nullptr); }, 0},
        {"an empty cellular grid", [](float*) { return shadeops_worley_grid(nullptr, 4, nullptr, 4, nullptr, 0, nullptr, nullptr, nullptr); }, 0},
        {"an empty rotating grid", [](float*) { return shadeops_srdnoise2_grid(nullptr, 0, nullptr, 0, 1.0f, nullptr, nullptr, nullptr); }, 0},
        {"a null axis", [&](float* o) { return shadeops_noise2_grid(v, 3, nullptr, 1, o); }, SHADEOPS_NULL_POINTER},
        {"a null output", [&](float*) { return shadeops_snoise2_grid(v, 3, v, 1, nullptr); }, SHADEOPS_NULL_POINTER},
        {"a null f1", [&](float*) { return shadeops_worley_grid(d, 1, d, 1, d, 1, nullptr, f, nullptr); }, SHADEOPS_NULL_POINTER},
        {"some derivatives, 2-D", [&](float* o) { return shadeops_srdnoise2_grid(v, 3, v, 1, 0.0f, o, o2, nullptr); }, SHADEOPS_NULL_POINTER},
        {"some derivatives, 3-D", [&](float* o) { return shadeops_srdnoise3_grid(v, 3, v, 1, v, 1, 0.0f, o, nullptr, o2, o3); }, SHADEOPS_NULL_POINTER},
        {"a count beyond size_t", [&](float* o) { return shadeops_noise3_grid(v, kHuge, v, 2, v, 1, o); }, SHADEOPS_COUNT_OVERFLOW},
        {"a count beyond size_t, 4-D", [&](float* o) { return shadeops_pnoise4_grid(v, 1 << 20, v, 1 << 20, v, 1 << 20, v, 1 << 20, 1, 1, 1, 1, o); }, SHADEOPS_COUNT_OVERFLOW},
        {"a count beyond size_t and a null axis", [&](float* o) { return shadeops_noise2_grid(nullptr, kHuge, v, 2, o); }, SHADEOPS_NULL_POINTER},
        {"a huge axis beside an empty one", [](float*) { return shadeops_noise3_grid(nullptr, kHuge, nullptr, 0, nullptr, kHuge, nullptr); }, 0},
        {"a period of 0", [&](float* o) { return shadeops_pnoise2_grid(v, 3, v, 1, 0, 4, o); }, SHADEOPS_BAD_PERIOD},
        {"a negative period on an empty grid", [](float*) { return shadeops_pnoise3_grid(nullptr, 0, nullptr, 0, nullptr, 0, 4, 4, -1, nullptr); }, SHADEOPS_BAD_PERIOD},
        {"a period of 0 and a null axis", [&](float* o) { return shadeops_pnoise4_grid(v, 3, nullptr, 1, v, 1, v, 1, 1, 1, 0, 1, o); }, SHADEOPS_NULL_POINTER},
    };
    for (const Refusal& r : refusals) {
        // The marker 42 is set again before every call, in the captured outputs too, so a write
        // made by one row can't be blamed on another.
        float out[3] = {42.0f, 42.0f, 42.0f};
        o2[0] = o3[0] = 42.0f;
        f[0] = 42.0;
        EXPECT_EQ(r.call(out), r.status) << r.what;
        // Only refused calls are checked for writes. The rows that expect 0 are empty grids with
        // null outputs, so there is nothing to look at.
        if (r.status != 0) {
            EXPECT_TRUE(out[0] == 42.0f && out[2] == 42.0f && o2[0] == 42.0f && o3[0] == 42.0f && f[0] == 42.0)
                << r.what << ": written to";
        }
    }
}

}  // namespace
