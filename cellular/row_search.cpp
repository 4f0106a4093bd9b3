/*
 * Caches the feature points of columns of nine cubes by x cube, so that later runs and rows in the
 * same cubes need not generate them again. start_row comes first: it places y and z and numbers
 * the row in Columns, which the searches then read. A run fetches the three columns around its x
 * cube, refilled where stale, and passes them to the measuring that suits the processor; scattered
 * samples fetch no columns.
 */
#include "cellular/row_search.h"

#include <cstring>
#include <limits>

#include "cellular/pair_search.h"

namespace cellular {
namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The points of the nine cubes, as the searches make them, then places
// without points up to a whole group of lanes.
[[gnu::noinline]] void fill(Column& c, int cube_x, int cube_y, int cube_z) {
    c.cube[0] = cube_x;
    c.cube[1] = cube_y;
    c.cube[2] = cube_z;
    c.filled = true;
    // Started rows count from 1, so 0 matches none of them and marks the squares as not yet made.
    c.row = 0;
    int n = 0;
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int cube[3] = {cube_x, cube_y + dy, cube_z + dz};
            const std::uint32_t seed = cube_seed(cube);
            const int count = Poisson_count[seed >> 24];
            for (int m = 0; m < kMaxPoints && m < count; ++m, ++n) {
                c.id[n] = after(kPointJumps[m].id, seed);
                c.x[n] = cube[0] + fraction(after(kPointJumps[m].location[0], seed));
                c.y[n] = cube[1] + fraction(after(kPointJumps[m].location[1], seed));
                c.z[n] = cube[2] + fraction(after(kPointJumps[m].location[2], seed));
            }
        }
    }
    c.count = n;
    // Rounds up to a multiple of four: 45 points give 48, which just fits kColumnPoints, and 44
    // stay 44.
    c.padded = (n + 3) & ~3;
    for (; n < c.padded; ++n) {
        c.x[n] = 0.0;
        c.y[n] = c.z[n] = std::numeric_limits<double>::infinity();
        c.id[n] = 0;
    }
}

inline Column* column(Columns& columns, int cube_x) {
    // The unsigned cast keeps the index in range for negative cubes: -1 gives slot 15. Adjacent
    // cubes get different slots, so a run's three columns never evict one another.
    Column& c = columns.slot[static_cast<unsigned>(cube_x) % Columns::kSlots];
    if (!c.filled || c.cube[0] != cube_x || c.cube[1] != columns.cube_y || c.cube[2] != columns.cube_z) {
        fill(c, cube_x, columns.cube_y, columns.cube_z);
    }
    return &c;
}

RunSearch run_search() {
#if defined(__x86_64__)
    if (pair_search() == pair_search_avx2) return run_search_avx2;
#endif
    return run_search_baseline;
}

ScatteredSearch scattered_search() {
#if defined(__x86_64__)
    if (pair_search() == pair_search_avx2) return scattered_search_avx2;
#endif
    return scattered_search_baseline;
}

}  // namespace

void start_row(Columns& columns, double y, double z) {
    // The row test matters for a first row at (0, 0), which would otherwise match the initial y
    // and z and never be placed.
    if (columns.row != 0 && same_bits(y, columns.y) && same_bits(z, columns.z)) return;
    columns.y = y;
    columns.z = z;
    columns.scaled_y = y * kScale;
    columns.scaled_z = z * kScale;
    columns.cube_y = cube_of(columns.scaled_y);
    columns.cube_z = cube_of(columns.scaled_z);
    columns.place_y = place_on_axis(columns.scaled_y, columns.cube_y);
    columns.place_z = place_on_axis(columns.scaled_z, columns.cube_z);
    ++columns.row;
}

void nearest_two_run_by(RunSearch search, Columns& columns, const double* x, const Run& run, double* f1, double* f2,
                        std::uint32_t* id) {
    const int cube = cube_of(x[0] * kScale);
    // One lookup serves the whole run, whose samples share a cube.
    Column* const three[3] = {column(columns, cube - 1), column(columns, cube), column(columns, cube + 1)};
    search(three, columns, x, run, f1, f2, id);
}

void nearest_two_run(Columns& columns, const double* x, const Run& run, double* f1, double* f2, std::uint32_t* id) {
    nearest_two_run_by(run_search(), columns, x, run, f1, f2, id);
}

void nearest_two_scattered(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n, double* f1,
                           double* f2, std::uint32_t* id) {
    scattered_search()(row, x, placed, n, f1, f2, id);
}

}  // namespace cellular
