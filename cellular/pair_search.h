// The search for the two nearest feature points that the entry points make,
// with the points of eight cubes at a time in lanes, built once for every
// instruction set it can run on; the processor's best is chosen when it
// runs.
#pragma once

#include <cstdint>

#include "cellular/worley.h"
#include "cellular/worley_lattice.h"

namespace cellular {

// A position in scaled space with the cube it lies in.
struct Placed {
    int cube[3];
    double scaled[3];
};

// A scaled coordinate on its axis: its cube, the squared distances to the
// cube's lower and upper faces (term), whether it lies in the upper half,
// and whether every corner the search visits less it is exact: it is 0 or
// at least 1 in magnitude, and far enough inside 2^20 that every corner is.
// A grid places each of its axis values once for all the samples that
// share it.
struct AxisPlace {
    double scaled;
    int cube;
    double term[2];
    int up;
    bool exact;
};

inline AxisPlace place_on_axis(double scaled, int cube) {
    AxisPlace p;
    p.scaled = scaled;
    p.cube = cube;
    const double f = scaled - cube;
    p.term[0] = f * f;
    p.term[1] = (1.0 - f) * (1.0 - f);
    p.up = f >= 0.5;
    const double magnitude = scaled < 0 ? -scaled : scaled;
    p.exact = ((magnitude >= 1.0) & (magnitude < 1048572.0)) | (magnitude == 0.0);
    return p;
}

// A feature point as a search names it: its cube's offset from the central
// cube, each -1, 0 or 1, and its index among the cube's points.
struct PointRef {
    int offset[3];
    int index;
};

// A point a pair search found, with its squared distance in scaled space and
// its identifier.
struct PairFound {
    double d2;
    std::uint32_t id;
    PointRef point;
};

// Finds the two nearest feature points to a placed position, nearest first.
// Returns false, leaving found unset, where two candidates lie so nearly at
// the same distance that only the one-cube-at-a-time search orders them as
// it does; the caller then makes that search.
typedef bool (*PairSearch)(const Placed& at, PairFound found[2]);

bool pair_search_baseline(const Placed& at, PairFound found[2]);
#if defined(__x86_64__)
bool pair_search_avx2(const Placed& at, PairFound found[2]);
#endif

// The fastest pair search this processor runs.
PairSearch pair_search();

// nearest_two made with one pair search, compiled with it: the position
// placed, searched and finished in one call. Where the pair search gives up,
// or a coordinate has no cube, it makes nearest_two_in_order.
typedef TwoDistances (*NearestTwo)(double x, double y, double z, std::uint32_t point_ids[2]);
TwoDistances nearest_two_baseline(double x, double y, double z, std::uint32_t point_ids[2]);
#if defined(__x86_64__)
TwoDistances nearest_two_avx2(double x, double y, double z, std::uint32_t point_ids[2]);
#endif

// nearest_two by the one-cube-at-a-time search, for every position.
TwoDistances nearest_two_in_order(double x, double y, double z, std::uint32_t point_ids[2]);

// nearest_two, and Worley with nearest_count 2, made with the given pair
// search; offsets may be null. For tests, which compare every search.
void nearest_two_by(PairSearch search, const double position[3], double distances[2], double (*offsets)[3],
                    std::uint32_t point_ids[2]);

}  // namespace cellular
