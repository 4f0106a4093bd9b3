#include "cellular/worley.h"
#include "cellular/worley_lattice.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace cellular {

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

namespace {

// A feature point as the search meets it, in scaled space.
struct Candidate {
    double d2;
    double offset[3];
    std::uint32_t id;
};

// The caller's arrays; offsets is null when the caller does not want them.
struct Results {
    double* distances;
    double (*offsets)[3];
    std::uint32_t* point_ids;

    void fill_nan(int count) const {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int k = 0; k < count; ++k) {
            distances[k] = nan;
            if (offsets) offsets[k][0] = offsets[k][1] = offsets[k][2] = nan;
            point_ids[k] = 0;
        }
    }
};

// The nearest points of a search for any count, held in the caller's arrays:
// squared distances and offsets in scaled space while it runs.
struct CallerNearest {
    int count;
    Results out;

    double bound() const { return out.distances[count - 1]; }

    // A point nearer than the last entry goes behind every entry not farther
    // than it: of two equal distances the one found first keeps the lower
    // entry.
    void insert(const Candidate& c) {
        if (!(c.d2 < bound())) return;
        // Each farther entry moves up one, over the last one, which falls out.
        int p = count - 1;
        for (; p > 0 && out.distances[p - 1] > c.d2; --p) {
            out.distances[p] = out.distances[p - 1];
            out.point_ids[p] = out.point_ids[p - 1];
            if (out.offsets) {
                for (int a = 0; a < 3; ++a) out.offsets[p][a] = out.offsets[p - 1][a];
            }
        }
        out.distances[p] = c.d2;
        out.point_ids[p] = c.id;
        if (out.offsets) {
            for (int a = 0; a < 3; ++a) out.offsets[p][a] = c.offset[a];
        }
    }

    void finish() {
        for (int k = 0; k < count; ++k) {
            out.distances[k] = std::sqrt(out.distances[k]) * kInverseScale;
            if (out.offsets) {
                for (int a = 0; a < 3; ++a) out.offsets[k][a] *= kInverseScale;
            }
        }
    }

    void fill_nan() const { out.fill_nan(count); }
};

// The two nearest points, the search the entry points make, by the same rule
// as CallerNearest: entry 0 in lane 0 and entry 1 in lane 1 of each vector,
// written to the caller's arrays at the end, offsets only when kOffsets. The
// 27 cubes hold at least nine points, so both entries are filled. Most points
// are not nearer than entry 1, a test the processor predicts well; the place
// a nearer one takes is chosen by selection, since it changes from point to
// point.
typedef double Doubles2 __attribute__((vector_size(16)));
typedef std::int64_t Longs2 __attribute__((vector_size(16)));

template <bool kOffsets>
struct NearestTwo {
    Results out;
    Doubles2 d2{kUnfilled, kUnfilled};
    Doubles2 offset[3] = {};
    Longs2 id = {};

    double bound() const { return d2[1]; }

    // Where the point is nearer than an entry it takes that entry's place,
    // and the entry moves up: lane 1 receives entry 0 when the point is
    // nearer than both, else the point.
    void insert(const Candidate& c) {
        if (!(c.d2 < bound())) return;
        const Doubles2 candidate = {c.d2, c.d2};
        const Longs2 nearer = candidate < d2;
        const Longs2 moves_up = __builtin_shufflevector(Longs2{}, nearer, 0, 2);
        d2 = take(nearer, moves_up, d2, candidate);
        id = take(nearer, moves_up, id, Longs2{} + c.id);
        if constexpr (kOffsets) {
            for (int a = 0; a < 3; ++a) offset[a] = take(nearer, moves_up, offset[a], Doubles2{} + c.offset[a]);
        }
    }

    template <class V>
    static V take(Longs2 nearer, Longs2 moves_up, V entries, V candidate) {
        const V incoming = moves_up ? __builtin_shufflevector(entries, entries, 0, 0) : candidate;
        return nearer ? incoming : entries;
    }

    void finish() {
        for (int k = 0; k < 2; ++k) {
            out.distances[k] = std::sqrt(d2[k]) * kInverseScale;
            out.point_ids[k] = static_cast<std::uint32_t>(id[k]);
            if constexpr (kOffsets) {
                for (int a = 0; a < 3; ++a) out.offsets[k][a] = offset[a][k] * kInverseScale;
            }
        }
    }

    void fill_nan() const { out.fill_nan(2); }
};

// Generates the points of one cube and offers each to the nearest points.
template <class Nearest>
inline void AddSamples(const int (&cube)[3], const double (&scaled_position)[3], Nearest& nearest) {
    const std::uint32_t seed = kSeedMultipliers[0] * static_cast<std::uint32_t>(cube[0]) +
                               kSeedMultipliers[1] * static_cast<std::uint32_t>(cube[1]) +
                               kSeedMultipliers[2] * static_cast<std::uint32_t>(cube[2]);
    const int count = Poisson_count[seed >> 24];
    for (int m = 0; m < kMaxPoints && m < count; ++m) {
        Candidate c;
        c.id = after(kPointJumps[m].id, seed);
        for (int a = 0; a < 3; ++a) {
            const double location = cube[a] + fraction(after(kPointJumps[m].location[a], seed));
            c.offset[a] = location - scaled_position[a];
        }
        c.d2 = (c.offset[0] * c.offset[0] + c.offset[1] * c.offset[1]) + c.offset[2] * c.offset[2];
        nearest.insert(c);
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

template <class Nearest>
void search(const double position[3], Nearest& nearest) {
    if (std::isnan(position[0]) || std::isnan(position[1]) || std::isnan(position[2])) {
        nearest.fill_nan();
        return;
    }

    double scaled[3];
    int cube[3];
    for (int a = 0; a < 3; ++a) {
        const Placement p = place(position[a] * kScale);
        cube[a] = p.cube;
        scaled[a] = p.scaled;
    }

    // Per axis, the squared distance to the neighbour on each side, by offset
    // -1, 0, +1. The zero middle term makes one summation serve every cube:
    // the central cube's threshold is 0, below every bound, a face threshold
    // is (L + 0) + 0 and an edge one (A + B) + 0 or (A + 0) + B, each exactly
    // the plain sum of its terms, which are squares and never -0.0; a corner
    // is (x term + y term) + z term.
    double term[3][3];
    for (int a = 0; a < 3; ++a) {
        const double f = scaled[a] - cube[a];
        term[a][0] = f * f;
        term[a][1] = 0.0;
        term[a][2] = (1.0 - f) * (1.0 - f);
    }
    // All thresholds first, in straight-line code: the visits then wait on
    // nothing but the bound.
    double threshold[27];
#pragma GCC unroll 27
    for (int i = 0; i < 27; ++i) {
        const Neighbour& n = kCubes[i];
        threshold[i] = (term[0][n.dx + 1] + term[1][n.dy + 1]) + term[2][n.dz + 1];
    }
    for (int i = 0; i < 27; ++i) {
        if (nearest.bound() > threshold[i]) {
            const Neighbour& n = kCubes[i];
            AddSamples({cube[0] + n.dx, cube[1] + n.dy, cube[2] + n.dz}, scaled, nearest);
        }
    }
    nearest.finish();
}

}  // namespace

// The entry points ask for two points: that search has its count fixed, and
// runs without offsets when the caller wants none.
void Worley(const double position[3], int nearest_count, double* distances, double (*offsets)[3],
            std::uint32_t* point_ids) {
    const Results out{distances, offsets, point_ids};
    if (nearest_count == 2 && !offsets) {
        NearestTwo<false> nearest{out};
        search(position, nearest);
    } else if (nearest_count == 2) {
        NearestTwo<true> nearest{out};
        search(position, nearest);
    } else {
        for (int k = 0; k < nearest_count; ++k) distances[k] = kUnfilled;
        CallerNearest nearest{nearest_count, out};
        search(position, nearest);
    }
}

void nearest_two(const double position[3], double distances[2], std::uint32_t point_ids[2]) {
    NearestTwo<false> nearest{{distances, nullptr, point_ids}};
    search(position, nearest);
}

}  // namespace cellular
