// The grid forms' subjects: each grid form over fixed axes of every kind of
// coordinate, the reference its position-array function (or, for the rows'
// forms, the row's entry point) at every position of the grid.
#include <array>
#include <cstdint>

#include "host/error.h"
#include "library_subjects.h"
#include "row_forms.h"
#include "shadeops/shadeops.h"
#include "support/samples.h"

namespace results {
namespace {

using Lengths = std::vector<std::size_t>;
using Axes = std::vector<std::vector<float>>;

// Axis a of a grid: coordinates of every kind, every fourth a special value.
Axes grid_axes(const Lengths& lengths, std::uint64_t seed) {
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(seed);
    Axes axes;
    for (std::size_t a = 0; a < lengths.size(); ++a) {
        std::vector<float> axis = samples.coordinates(static_cast<int>(lengths[a]));
        // Starts at index 3, so an axis of 29 gets seven special values and an axis of 3 gets
        // none. The 7 shifts the choice from axis to axis: at j = 3 axis 0 asks for special 3 and
        // axis 1 for special 10, each wrapped to the size of the list.
        for (std::size_t j = 3; j < axis.size(); j += 4) axis[j] = specials[(a * 7 + j) % specials.size()];
        axes.push_back(std::move(axis));
    }
    return axes;
}

// Every position of the grid, x fastest: positions[a] the coordinates of
// axis a.
Axes positions_of(const Axes& axes) {
    std::size_t count = 1;
    // An axis without coordinates makes the count 0, so the loop below never divides by its
    // length.
    for (const auto& axis : axes) count *= axis.size();
    Axes positions(axes.size());
    for (std::size_t e = 0; e < count; ++e) {
        // Splits e into one index per axis, the first axis changing fastest. With lengths 29 and
        // 17, e = 30 gives 30 % 29 = 1 on x and 30 / 29 = 1 on y. The grid forms' output is
        // compared element by element with results in this order, so changing it would set values
        // of different positions against each other.
        std::size_t rest = e;
        for (std::size_t a = 0; a < axes.size(); ++a) {
            positions[a].push_back(axes[a][rest % axes[a].size()]);
            rest /= axes[a].size();
        }
    }
    return positions;
}

using Pointers = std::vector<const float*>;
// The pointers lead into the vectors of arrays, which must outlive their use and not be resized
// meanwhile. The callers below pass the data of the returned temporary, which lives until the end
// of the full expression and so through the call.
Pointers pointers(const Axes& arrays) {
    Pointers p;
    for (const auto& a : arrays) p.push_back(a.data());
    return p;
}

// at(p, count, out) computes per singles per position from the position
// arrays p, grid(axes, lengths, out) the grid form; both return a status.
using AtPositions = std::function<int(const float* const* p, std::size_t count, float* out)>;
using OverGrid = std::function<int(const float* const* axes, const std::size_t* lengths, float* out)>;

// Builds both ways of computing one subject from the same axes: the reference gets the expanded
// positions, the library form the bare axes and their lengths. Nothing is computed here; the two
// closures run when called, and each returns count * per singles, the values of one position side
// by side.
LibrarySubject grid_subject(const std::string& name, const Lengths& lengths, std::size_t per, AtPositions at,
                            OverGrid grid, std::uint64_t seed) {
    LibrarySubject s;
    s.name = "grid " + name + " ";
    // Joins the lengths with an x, as in "grid noise3 13x7x5".
    for (std::size_t a = 0; a < lengths.size(); ++a) s.name += (a ? "x" : "") + std::to_string(lengths[a]);
    const Axes axes = grid_axes(lengths, seed);
    const Axes positions = positions_of(axes);
    const std::size_t count = positions[0].size();
    // Turns the arrays per axis into one list of coordinates per position, in the same order as
    // the results, so that input e belongs to the per singles starting at e * per.
    for (std::size_t e = 0; e < count; ++e) {
        std::vector<float> element;
        for (const auto& p : positions) element.push_back(p[e]);
        s.inputs.push_back(element);
    }
    s.per = per;
    // A copy of the name alone for the closures: naming s.name inside them would make [=] copy the
    // whole subject with all its inputs.
    const std::string subject = s.name;
    // Captures by value, since the closure outlives this function and its local axes and
    // positions.
    s.reference = [=] {
        std::vector<float> out(count * per);
        // A status other than 0 throws, so the output of a refused call is never returned as a
        // result.
        if (at(pointers(positions).data(), count, out.data()) != 0) throw host::Error("refused: " + subject);
        return out;
    };
    s.library = [=] {
        std::vector<float> out(count * per);
        if (grid(pointers(axes).data(), lengths.data(), out.data()) != 0) throw host::Error("refused: " + subject);
        return out;
    };
    return s;
}

// Adds the subject, its axes seeded by its place in the list.
void add(std::vector<LibrarySubject>& s, const std::string& name, const Lengths& lengths, std::size_t per,
         AtPositions at, OverGrid grid) {
    // The size is read before the subject goes in, so the first gets seed 3000, the next 3001.
    // Putting a subject in the middle gives every later one another seed, and thus other inputs
    // and other pinned results; one added at the end leaves the rest alone.
    s.push_back(grid_subject(name, lengths, per, std::move(at), std::move(grid), 3000 + s.size()));
}

// Indexed by dimension, so the first two entries only fill places. The grids have 29 * 17 = 493,
// 13 * 7 * 5 = 455 and 7 * 5 * 3 * 3 = 315 positions.
const Lengths kSizes[] = {{}, {}, {29, 17}, {13, 7, 5}, {7, 5, 3, 3}};

// The lambdas bring two argument orders to one shape: the position functions take the output and
// then one count, the grid forms a length after each axis and the output last. Each gives one
// single per position.
void add_bare(std::vector<LibrarySubject>& s) {
    using P = const float* const*;
    using N = const std::size_t*;
    add(s,
        "noise2", kSizes[2], 1, [](P p, std::size_t n, float* o) { return shadeops_noise2(p[0], p[1], o, n); },
        [](P a, N n, float* o) { return shadeops_noise2_grid(a[0], n[0], a[1], n[1], o); });
    add(s,
        "noise3", kSizes[3], 1, [](P p, std::size_t n, float* o) { return shadeops_noise3(p[0], p[1], p[2], o, n); },
        [](P a, N n, float* o) { return shadeops_noise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], o); });
    add(s,
        "noise4", kSizes[4], 1,
        [](P p, std::size_t n, float* o) { return shadeops_noise4(p[0], p[1], p[2], p[3], o, n); },
        [](P a, N n, float* o) { return shadeops_noise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], o); });
    add(s,
        "snoise2", kSizes[2], 1, [](P p, std::size_t n, float* o) { return shadeops_snoise2(p[0], p[1], o, n); },
        [](P a, N n, float* o) { return shadeops_snoise2_grid(a[0], n[0], a[1], n[1], o); });
    add(s,
        "snoise3", kSizes[3], 1, [](P p, std::size_t n, float* o) { return shadeops_snoise3(p[0], p[1], p[2], o, n); },
        [](P a, N n, float* o) { return shadeops_snoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], o); });
    add(s,
        "snoise4", kSizes[4], 1,
        [](P p, std::size_t n, float* o) { return shadeops_snoise4(p[0], p[1], p[2], p[3], o, n); },
        [](P a, N n, float* o) { return shadeops_snoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], o); });
    // Periods of one cell, small primes, the plain noise's and beyond.
    const std::array<int, 4> periods[] = {{1, 3, 7, 2}, {256, 5, 1000, 2147483647}};
    for (const auto& q : periods) {
        // All four periods go into the name, though pnoise2 uses only the first two and pnoise3
        // the first three. The two sets thus give different names, which matters because the
        // golden file's subjects are looked up by name.
        const std::string named = " periods " + std::to_string(q[0]) + " " + std::to_string(q[1]) + " " +
                                  std::to_string(q[2]) + " " + std::to_string(q[3]);
        // Capturing q by value copies the four periods; the array they come from is gone by the
        // time the closures run.
        add(s,
            "pnoise2" + named, kSizes[2], 1,
            [q](P p, std::size_t n, float* o) { return shadeops_pnoise2(p[0], p[1], q[0], q[1], o, n); },
            [q](P a, N n, float* o) { return shadeops_pnoise2_grid(a[0], n[0], a[1], n[1], q[0], q[1], o); });
        add(s,
            "pnoise3" + named, kSizes[3], 1,
            [q](P p, std::size_t n, float* o) { return shadeops_pnoise3(p[0], p[1], p[2], q[0], q[1], q[2], o, n); },
            [q](P a, N n, float* o) {
                return shadeops_pnoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], q[0], q[1], q[2], o);
            });
        add(s,
            "pnoise4" + named, kSizes[4], 1,
            [q](P p, std::size_t n, float* o) {
                return shadeops_pnoise4(p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3], o, n);
            },
            [q](P a, N n, float* o) {
                return shadeops_pnoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], q[0], q[1], q[2], q[3],
                                             o);
            });
    }
}

// Separate output arrays of count singles each, put together element by
// element.
void interleave(const std::vector<std::vector<float>>& arrays, float* out) {
    // Arrays {v0, v1} and {d0, d1} become v0 d0 v1 d1, the layout that per describes. Every array
    // must be as long as the first, and out must hold all of them together.
    for (std::size_t i = 0; i < arrays[0].size(); ++i) {
        for (const auto& a : arrays) *out++ = a[i];
    }
}

void add_rotating(std::vector<LibrarySubject>& s) {
    using P = const float* const*;
    using N = const std::size_t*;
    // Two angles, with and without derivatives, in two and three dimensions: eight subjects.
    for (const float angle : {0.8f, -2.5f}) {
        for (bool derivatives : {false, true}) {
            // The sign of the angle chooses its text, which works for these two values only. A
            // third angle would share a name with one of them, and the comparison finds subjects
            // by name.
            const std::string named = std::string(" angle ") + (angle > 0 ? "0.8" : "-2.5") +
                                      (derivatives ? " with derivatives" : "");
            // The value alone, or the value followed by one derivative per axis: 3 singles in two
            // dimensions, 4 in three.
            const std::size_t per2 = derivatives ? 3 : 1, per3 = derivatives ? 4 : 1;
            add(s,
                "srdnoise2" + named, kSizes[2], per2,
                [=](P p, std::size_t n, float* o) {
                    std::vector<std::vector<float>> r(per2, std::vector<float>(n));
                    // The position function takes an angle for every position, the grid form a
                    // single one, so the same angle is repeated n times to ask both for the same
                    // thing.
                    const std::vector<float> angles(n, angle);
                    // Without derivatives r has only its first array, so d must give null instead
                    // of indexing r[1] or beyond.
                    const auto d = [&](std::size_t k) { return derivatives ? r[k].data() : nullptr; };
                    const int status = shadeops_srdnoise2(p[0], p[1], angles.data(), r[0].data(), d(1), d(2), n);
                    // Runs whatever the status is; the closure made in grid_subject throws on a
                    // nonzero one and drops the output.
                    interleave(r, o);
                    return status;
                },
                [=](P a, N n, float* o) {
                    // Here n holds the axes' lengths, not a count of positions, so each array
                    // needs their product.
                    std::vector<std::vector<float>> r(per2, std::vector<float>(n[0] * n[1]));
                    const auto d = [&](std::size_t k) { return derivatives ? r[k].data() : nullptr; };
                    const int status = shadeops_srdnoise2_grid(a[0], n[0], a[1], n[1], angle, r[0].data(), d(1), d(2));
                    interleave(r, o);
                    return status;
                });
            add(s,
                "srdnoise3" + named, kSizes[3], per3,
                [=](P p, std::size_t n, float* o) {
                    std::vector<std::vector<float>> r(per3, std::vector<float>(n));
                    const std::vector<float> angles(n, angle);
                    const auto d = [&](std::size_t k) { return derivatives ? r[k].data() : nullptr; };
                    const int status =
                        shadeops_srdnoise3(p[0], p[1], p[2], angles.data(), r[0].data(), d(1), d(2), d(3), n);
                    interleave(r, o);
                    return status;
                },
                [=](P a, N n, float* o) {
                    std::vector<std::vector<float>> r(per3, std::vector<float>(n[0] * n[1] * n[2]));
                    const auto d = [&](std::size_t k) { return derivatives ? r[k].data() : nullptr; };
                    const int status = shadeops_srdnoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], angle, r[0].data(),
                                                               d(1), d(2), d(3));
                    interleave(r, o);
                    return status;
                });
        }
    }
}

// F1, F2 and the identifier of doubles, as the golden file's singles.
void put_worley(const std::vector<double>& f1, const std::vector<double>& f2, const std::vector<std::uint32_t>& id,
                float* out) {
    // The doubles and identifiers go through singles because the golden file holds nothing else.
    // Each position must come to exactly the 8 singles that add_worley declares, since the copy at
    // the end does not check the room in out: 455 positions fill 3640 singles.
    std::vector<float> singles;
    for (std::size_t i = 0; i < f1.size(); ++i) {
        put_double(f1[i], singles);
        put_double(f2[i], singles);
        put_identifier(id[i], singles);
    }
    std::copy(singles.begin(), singles.end(), out);
}

// Every float is exactly a double, so widening loses nothing and both worley functions get the
// same coordinates.
std::vector<double> widened(const float* p, std::size_t n) { return std::vector<double>(p, p + n); }

void add_worley(std::vector<LibrarySubject>& s) {
    using P = const float* const*;
    using N = const std::size_t*;
    add(s,
        "worley", kSizes[3], 8,
        [](P p, std::size_t n, float* o) {
            const std::vector<double> x = widened(p[0], n), y = widened(p[1], n), z = widened(p[2], n);
            std::vector<double> f1(n), f2(n);
            std::vector<std::uint32_t> id(n);
            const int status = shadeops_worley(x.data(), y.data(), z.data(), f1.data(), f2.data(), id.data(), n);
            put_worley(f1, f2, id, o);
            return status;
        },
        [](P a, N n, float* o) {
            // Each axis is widened by its own length, 13, 7 and 5 here, while the results need the
            // product, 455.
            const std::vector<double> x = widened(a[0], n[0]), y = widened(a[1], n[1]), z = widened(a[2], n[2]);
            const std::size_t count = n[0] * n[1] * n[2];
            std::vector<double> f1(count), f2(count);
            std::vector<std::uint32_t> id(count);
            const int status =
                shadeops_worley_grid(x.data(), n[0], y.data(), n[1], z.data(), n[2], f1.data(), f2.data(), id.data());
            put_worley(f1, f2, id, o);
            return status;
        });
}

// The rows' grid forms against the rows' entry points at every position.
void add_rows(std::vector<LibrarySubject>& s, const std::vector<host::Plugin>& plugins) {
    using P = const float* const*;
    using N = const std::size_t*;
    // Indexed by dimension, which starts at 2 below. With the type and family in front this gives
    // a row's full signature, such as "float improvednoise(point)" for three dimensions and one
    // channel.
    const char* const arguments[] = {"", "", "(float, float)", "(point)", "(point, float)"};
    using Grid = int (*)(int dim, P a, N n, int channels, float* o);
    // Captures nothing and so converts to the plain function pointer Grid, which lets both
    // families share one table and one loop. The last return serves dimension 4, the only other
    // one the loop passes.
    const Grid improved = [](int dim, P a, N n, int channels, float* o) {
        if (dim == 2) return shadeops_improvednoise2_grid(a[0], n[0], a[1], n[1], channels, o);
        if (dim == 3) return shadeops_improvednoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], channels, o);
        return shadeops_improvednoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], channels, o);
    };
    const Grid simplex = [](int dim, P a, N n, int channels, float* o) {
        if (dim == 2) return shadeops_simplexnoise2_grid(a[0], n[0], a[1], n[1], channels, o);
        if (dim == 3) return shadeops_simplexnoise3_grid(a[0], n[0], a[1], n[1], a[2], n[2], channels, o);
        return shadeops_simplexnoise4_grid(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], channels, o);
    };
    const struct {
        const char* plugin;
        const char* family;
        Grid grid;
    } families[] = {{"latticeops", "improvednoise", improved}, {"trigridops", "simplexnoise", simplex}};
    for (const auto& f : families) {
        // The closures keep this address, not a copy, so the caller's plugins must stay where they
        // are for as long as the subjects may be run.
        const host::Plugin* plugin = &plugin_named(plugins, f.plugin);
        for (int dim = 2; dim <= 4; ++dim) {
            for (int channels : {1, 3}) {
                const RowForm* form =
                    &row_form(std::string(channels == 1 ? "float " : "color ") + f.family + arguments[dim]);
                const Grid grid = f.grid;
                add(s,
                    form->call, kSizes[dim], static_cast<std::size_t>(channels),
                    [=](P p, std::size_t n, float* o) {
                        // Made once per run of the closure and used for all positions, not made
                        // anew for each.
                        RowEntry entry(*plugin, *form);
                        for (std::size_t e = 0; e < n; ++e) {
                            float c[4];
                            // Gathers one position's coordinates from the arrays per axis, as the
                            // row takes one position per call.
                            for (int a = 0; a < dim; ++a) c[a] = p[a][e];
                            // Position e owns channels singles: with 3 channels, position 2 writes
                            // singles 6 to 8, the same layout the grid form is asked for.
                            entry.call(c, o + e * channels);
                        }
                        return 0;
                    },
                    [=](P a, N n, float* o) { return grid(dim, a, n, channels, o); });
            }
        }
    }
    // The cellular rows of two floats (the z axis the one value 0) and of a
    // point, with all three results.
    const host::Plugin* cellular = &plugin_named(plugins, "featureops");
    for (bool point : {false, true}) {
        // The last three floats of either signature are the results; what stands before them is
        // the position, a point or two floats.
        const RowForm* form = &row_form(point ? "void cellularnoise(point, float, float, float)"
                                              : "void cellularnoise(float, float, float, float, float)");
        add(s, form->call, kSizes[point ? 3 : 2], 3,
            [=](P p, std::size_t n, float* o) {
                RowEntry entry(*cellular, *form);
                for (std::size_t e = 0; e < n; ++e) {
                    // In the form of two floats p holds only two arrays, so p[2] must not be read;
                    // the 0 equals the one z coordinate the grid form gets below.
                    const float c[3] = {p[0][e], p[1][e], point ? p[2][e] : 0.0f};
                    entry.call(c, o + e * 3);
                }
                return 0;
            },
            [=](P a, N n, float* o) {
                const float zero = 0.0f;
                // The form of two floats becomes a grid one cell deep: nz is 1 and the count 29 *
                // 17 * 1 = 493. Neither n[2] nor a[2] exists in that case, hence the two choices
                // on point.
                const std::size_t nz = point ? n[2] : 1, count = n[0] * n[1] * nz;
                std::vector<std::vector<float>> r(3, std::vector<float>(count));
                const int status = shadeops_cellularnoise_grid(a[0], n[0], a[1], n[1], point ? a[2] : &zero, nz,
                                                               r[0].data(), r[1].data(), r[2].data());
                interleave(r, o);
                return status;
            });
    }
}

}  // namespace

// The order of these calls is part of the pinned results, because a subject's seed is its place in
// the list. The 12 bare subjects take seeds 3000 to 3011, the 8 rotating ones 3012 to 3019, worley
// 3020 and the 14 rows the rest up to 3034. The subjects point into plugins, which must outlive
// them.
std::vector<LibrarySubject> grid_subjects(const std::vector<host::Plugin>& plugins) {
    std::vector<LibrarySubject> s;
    add_bare(s);
    add_rotating(s);
    add_worley(s);
    add_rows(s, plugins);
    return s;
}

}  // namespace results
