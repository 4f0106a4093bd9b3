#include "cellular/worley.h"

#include <cmath>
#include <limits>

namespace cellular {
namespace {

// Caller units to scaled space, and back: the inverse is the double nearest
// to 1 / 0.39815, written out so that no division rounds it.
constexpr double kScale = 0.39815;
constexpr double kInverseScale = 2.5116162250408136;

// The start of every squared distance: farther than any point of the 27 cubes.
constexpr double kUnfilled = 999999.9;

// Below this scaled magnitude a coordinate's cube lies in
// [INT_MIN + 1, INT_MAX - 1], so it and both its neighbours have 32-bit
// coordinates.
constexpr double kScaledLimit = 2147483647.0;

// Feature points per cube, by the top eight bits of the cube's seed.
const int Poisson_count[256] = {
    4, 3, 1, 1, 1, 2, 4, 2, 2, 2, 5, 1, 0, 2, 1, 2,
    2, 0, 4, 3, 2, 1, 2, 1, 3, 2, 2, 4, 2, 2, 5, 1,
    2, 3, 2, 2, 2, 2, 2, 3, 2, 4, 2, 5, 3, 2, 2, 2,
    5, 3, 3, 5, 2, 1, 3, 3, 4, 4, 2, 3, 0, 4, 2, 2,
    2, 1, 3, 2, 2, 2, 3, 3, 3, 1, 2, 0, 2, 1, 1, 2,
    2, 2, 2, 5, 3, 2, 3, 2, 3, 2, 2, 1, 0, 2, 1, 1,
    2, 1, 2, 2, 1, 3, 4, 2, 2, 2, 5, 4, 2, 4, 2, 2,
    5, 4, 3, 2, 2, 5, 4, 3, 3, 3, 5, 2, 2, 2, 2, 2,
    3, 1, 1, 4, 2, 1, 3, 3, 4, 3, 2, 4, 3, 3, 3, 4,
    5, 1, 4, 2, 4, 3, 1, 2, 3, 5, 3, 2, 1, 3, 1, 3,
    3, 3, 2, 3, 1, 5, 5, 4, 2, 2, 4, 1, 3, 4, 1, 5,
    3, 3, 5, 3, 4, 3, 2, 2, 1, 1, 1, 1, 1, 2, 4, 5,
    4, 5, 4, 2, 1, 5, 1, 1, 2, 3, 3, 3, 2, 5, 2, 3,
    3, 2, 0, 2, 1, 1, 4, 2, 1, 3, 2, 1, 2, 2, 3, 2,
    5, 5, 3, 4, 5, 5, 2, 4, 4, 5, 3, 2, 2, 2, 1, 4,
    2, 3, 3, 4, 2, 5, 4, 2, 4, 2, 2, 2, 4, 5, 3, 2,
};

// The 26 neighbours of the central cube, by offset: the six faces (lower x,
// y, z, then upper x, y, z), the twelve edges, then the eight corners counted
// by their signs with x leading and minus before plus. Nearer cubes come
// first, so the bound has dropped by the time the farther ones are tested.
struct Neighbour {
    int dx, dy, dz;
};
constexpr Neighbour kNeighbours[26] = {
    {-1, 0, 0},   {0, -1, 0},  {0, 0, -1},  {1, 0, 0},   {0, 1, 0},  {0, 0, 1},
    {-1, -1, 0},  {-1, 0, -1}, {0, -1, -1}, {1, 1, 0},   {1, 0, 1},  {0, 1, 1},
    {-1, 1, 0},   {-1, 0, 1},  {0, -1, 1},  {1, -1, 0},  {1, 0, -1}, {0, 1, -1},
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
    {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1},
};

// The point generator: one linear congruential step modulo 2^32.
inline std::uint32_t next(std::uint32_t v) { return 1402024253u * v + 586950981u; }

// A state as a location fraction, strictly inside (0, 1); exact in double.
inline double fraction(std::uint32_t state) { return (static_cast<double>(state) + 0.5) / 4294967296.0; }

// Generates the points of one cube and merges those nearer than the current
// last entry into the arrays, which hold squared distances and offsets in
// scaled space while the search runs.
void AddSamples(int cube_x, int cube_y, int cube_z, int nearest_count, const double scaled_position[3],
                double* distances, double (*offsets)[3], std::uint32_t* point_ids) {
    const std::uint32_t seed = 702395077u * static_cast<std::uint32_t>(cube_x) +
                               915488749u * static_cast<std::uint32_t>(cube_y) +
                               2120969693u * static_cast<std::uint32_t>(cube_z);
    const int count = Poisson_count[seed >> 24];
    std::uint32_t state = next(seed);
    for (int m = 0; m < count; ++m) {
        const std::uint32_t id = state;
        state = next(state);
        const double px = cube_x + fraction(state);
        state = next(state);
        const double py = cube_y + fraction(state);
        state = next(state);
        const double pz = cube_z + fraction(state);
        state = next(state);
        const double dx = px - scaled_position[0];
        const double dy = py - scaled_position[1];
        const double dz = pz - scaled_position[2];
        const double d2 = (dx * dx + dy * dy) + dz * dz;
        if (d2 < distances[nearest_count - 1]) {
            // Behind every entry not farther than d2: of two equal distances
            // the one found first keeps the lower entry.
            int p = nearest_count;
            while (p > 0 && distances[p - 1] > d2) --p;
            for (int k = nearest_count - 2; k >= p; --k) {
                distances[k + 1] = distances[k];
                point_ids[k + 1] = point_ids[k];
                for (int a = 0; a < 3; ++a) offsets[k + 1][a] = offsets[k][a];
            }
            distances[p] = d2;
            point_ids[p] = id;
            offsets[p][0] = dx;
            offsets[p][1] = dy;
            offsets[p][2] = dz;
        }
    }
}

// A scaled coordinate's cube: truncation toward zero, minus one below zero,
// so 0.0 and -0.0 fall in cube 0 and -1.0 in cube -2 with fraction 1.0.
// Outside the 32-bit range no cube exists; the axis is placed at 0.0.
struct Placement {
    int cube;
    double scaled;
};
inline Placement place(double scaled) {
    if (!(std::fabs(scaled) < kScaledLimit)) return {0, 0.0};
    const int t = static_cast<int>(scaled);
    return {scaled < 0 ? t - 1 : t, scaled};
}

void fill_nan(int nearest_count, double* distances, double (*offsets)[3], std::uint32_t* point_ids) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < nearest_count; ++k) {
        distances[k] = nan;
        offsets[k][0] = offsets[k][1] = offsets[k][2] = nan;
        point_ids[k] = 0;
    }
}

}  // namespace

void Worley(const double position[3], int nearest_count, double* distances, double (*offsets)[3],
            std::uint32_t* point_ids) {
    if (std::isnan(position[0]) || std::isnan(position[1]) || std::isnan(position[2])) {
        fill_nan(nearest_count, distances, offsets, point_ids);
        return;
    }
    for (int k = 0; k < nearest_count; ++k) distances[k] = kUnfilled;

    double scaled[3];
    int cube[3];
    for (int a = 0; a < 3; ++a) {
        const Placement p = place(position[a] * kScale);
        cube[a] = p.cube;
        scaled[a] = p.scaled;
    }
    AddSamples(cube[0], cube[1], cube[2], nearest_count, scaled, distances, offsets, point_ids);

    // Per axis, the squared distance to the neighbour on each side, by offset
    // -1, 0, +1. The zero middle term makes one summation serve every
    // neighbour: a face threshold is (L + 0) + 0 and an edge one (A + B) + 0
    // or (A + 0) + B, each exactly the plain sum of its terms, which are
    // squares and never -0.0; a corner is (x term + y term) + z term.
    double term[3][3];
    for (int a = 0; a < 3; ++a) {
        const double f = scaled[a] - cube[a];
        term[a][0] = f * f;
        term[a][1] = 0.0;
        term[a][2] = (1.0 - f) * (1.0 - f);
    }
    for (const Neighbour& n : kNeighbours) {
        const double threshold = (term[0][n.dx + 1] + term[1][n.dy + 1]) + term[2][n.dz + 1];
        if (distances[nearest_count - 1] > threshold) {
            AddSamples(cube[0] + n.dx, cube[1] + n.dy, cube[2] + n.dz, nearest_count, scaled, distances, offsets,
                       point_ids);
        }
    }

    for (int k = 0; k < nearest_count; ++k) {
        distances[k] = std::sqrt(distances[k]) * kInverseScale;
        for (int a = 0; a < 3; ++a) offsets[k][a] *= kInverseScale;
    }
}

}  // namespace cellular
