// The search for the two nearest feature points along a row of samples that
// share their y and z: the points of each column of nine cubes are made once
// and kept while the rows pass through them, and the samples in one cube
// measure only the points that can be among the nearest two of any of them.
// The results are nearest_two's, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cellular/pair_search.h"
#include "cellular/worley_lattice.h"

namespace cellular {

// The most points a column holds, nine cubes of five, rounded up to whole
// groups of four lanes.
constexpr int kColumnPoints = 48;

// The nine cubes at one x cube whose y and z cubes are within one of a
// row's: their points' scaled locations and identifiers (widened to the
// lanes' width), and for the row last seen, the squares of the y and z
// differences. Places beyond the points, up to a whole group of lanes, lie
// at infinite y and z.
struct Column {
    int cube[3];
    bool filled = false;
    int count, padded;
    std::uint64_t row;
    alignas(32) double x[kColumnPoints];
    alignas(32) double y[kColumnPoints];
    alignas(32) double z[kColumnPoints];
    alignas(32) double dy2[kColumnPoints];
    alignas(32) double dz2[kColumnPoints];
    alignas(32) std::uint64_t id[kColumnPoints];
};

// The columns of the rows searched so far, by x cube, and the row now
// searched, in caller units and scaled. Kept by a caller across the rows of
// a grid.
struct Columns {
    static constexpr int kSlots = 16;
    Column slot[kSlots];
    double y = 0, z = 0;
    double scaled_y = 0, scaled_z = 0;
    int cube_y = 0, cube_z = 0;
    AxisPlace place_y{}, place_z{};
    std::uint64_t row = 0;
};

// Whether a caller coordinate has a cube with 32-bit neighbours: finite, and
// inside the limit once scaled. Elsewhere nearest_two has rules of its own.
inline bool has_cube(double c) {
    const double scaled = c * kScale;
    return (scaled < kScaledLimit) & (scaled > -kScaledLimit);
}

// A run of samples in one x cube: their count, and the least and the
// greatest of their scaled x.
struct Run {
    std::size_t n;
    double low, high;
};

// The double next above a negative one.
inline double above_negative(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    --b;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// The run that starts at x[0], which has a cube, and goes on through the
// samples that follow in the same cube, n at most. The cube's scaled span
// is [c, c + 1) for c >= 0 and (c, c + 1] below, less 0 and -0.0 for c = -1,
// as cube_of places them; tested as [low, high).
inline Run run_from(const double* x, std::size_t n) {
    const double first = x[0] * kScale;
    const int cube = cube_of(first);
    const double c = cube;
    const double low = cube >= 0 ? c : above_negative(c);
    const double high = cube >= 0 ? c + 1.0 : cube == -1 ? 0.0 : above_negative(c + 1.0);
    double least = first, greatest = first;
    std::size_t i = 1;
    for (; i < n; ++i) {
        const double s = x[i] * kScale;
        if (!((s >= low) & (s < high))) break;
        least = s < least ? s : least;
        greatest = s > greatest ? s : greatest;
    }
    return {i, least, greatest};
}

// Starts the row (y, z), both with cubes.
void start_row(Columns& columns, double y, double z);

// nearest_two of (x[i], y, z) for the samples of a run from x on, in the
// row last started: F1 in f1[i], F2 in f2[i] and the nearest identifier in
// id[i], where f2 or id are not null.
void nearest_two_run(Columns& columns, const double* x, const Run& run, double* f1, double* f2, std::uint32_t* id);

// nearest_two of (x[i], y, z) for n samples of the row last started whose x
// each have a cube, placed on their axis in placed: the pair search, with the
// row's y and z placed once for all of them.
void nearest_two_scattered(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n, double* f1,
                           double* f2, std::uint32_t* id);

// The measuring of a run, built for every instruction set as the pair
// search is, given its three columns, lower x first, and the row; it makes
// the columns' squares for the row where they are not.
typedef void (*RunSearch)(Column* const (&three)[3], const Columns& row, const double* x, const Run& run, double* f1,
                          double* f2, std::uint32_t* id);
void run_search_baseline(Column* const (&three)[3], const Columns& row, const double* x, const Run& run, double* f1,
                         double* f2, std::uint32_t* id);
#if defined(__x86_64__)
void run_search_avx2(Column* const (&three)[3], const Columns& row, const double* x, const Run& run, double* f1,
                     double* f2, std::uint32_t* id);
#endif

// nearest_two_scattered, built for every instruction set.
typedef void (*ScatteredSearch)(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n,
                                double* f1, double* f2, std::uint32_t* id);
void scattered_search_baseline(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n,
                               double* f1, double* f2, std::uint32_t* id);
#if defined(__x86_64__)
void scattered_search_avx2(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n, double* f1,
                           double* f2, std::uint32_t* id);
#endif

// nearest_two_run made with the given measuring. For tests, which compare
// every one.
void nearest_two_run_by(RunSearch search, Columns& columns, const double* x, const Run& run, double* f1, double* f2,
                        std::uint32_t* id);

}  // namespace cellular
