#include "cellular/worley.h"
#include "cellular/worley_lattice.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "cellular/pair_search.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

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

// Point m of the cube with these coordinates, measured from a scaled position.
Candidate point_of(const int (&cube)[3], std::uint32_t seed, int m, const double (&scaled_position)[3]) {
    Candidate c;
    c.id = after(kPointJumps[m].id, seed);
    for (int a = 0; a < 3; ++a) {
        const double location = cube[a] + fraction(after(kPointJumps[m].location[a], seed));
        c.offset[a] = location - scaled_position[a];
    }
    c.d2 = (c.offset[0] * c.offset[0] + c.offset[1] * c.offset[1]) + c.offset[2] * c.offset[2];
    return c;
}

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
};

// Generates the points of one cube and offers each to the nearest points.
void AddSamples(const int (&cube)[3], const double (&scaled_position)[3], CallerNearest& nearest) {
    const std::uint32_t seed = cube_seed(cube);
    const int count = Poisson_count[seed >> 24];
    for (int m = 0; m < kMaxPoints && m < count; ++m) nearest.insert(point_of(cube, seed, m, scaled_position));
}

bool has_nan(const double position[3]) {
    return std::isnan(position[0]) || std::isnan(position[1]) || std::isnan(position[2]);
}

// Each scaled coordinate in its cube. Outside the 32-bit range no cube
// exists; the axis is placed at 0.0.
Placed place(const double position[3]) {
    Placed at;
    for (int a = 0; a < 3; ++a) {
        const double scaled = position[a] * kScale;
        if (!(std::fabs(scaled) < kScaledLimit)) {
            at.cube[a] = 0;
            at.scaled[a] = 0.0;
            continue;
        }
        at.cube[a] = cube_of(scaled);
        at.scaled[a] = scaled;
    }
    return at;
}

// The search one cube at a time, in visiting order, for any count.
void search_in_order(const Placed& at, CallerNearest& nearest) {
    for (int k = 0; k < nearest.count; ++k) nearest.out.distances[k] = kUnfilled;
    // Per axis, the squared distance to the neighbour on each side, by offset
    // -1, 0, +1. The zero middle term makes one summation serve every cube:
    // the central cube's threshold is 0, below every bound, a face threshold
    // is (L + 0) + 0 and an edge one (A + B) + 0 or (A + 0) + B, each exactly
    // the plain sum of its terms, which are squares and never -0.0; a corner
    // is (x term + y term) + z term.
    double term[3][3];
    for (int a = 0; a < 3; ++a) {
        const double f = at.scaled[a] - at.cube[a];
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
            AddSamples({at.cube[0] + n.dx, at.cube[1] + n.dy, at.cube[2] + n.dz}, at.scaled, nearest);
        }
    }
    nearest.finish();
}

// The search one cube at a time from an unplaced position; NaN entries where
// a coordinate is NaN.
void search_from(const double position[3], CallerNearest& nearest) {
    if (has_nan(position)) {
        nearest.out.fill_nan(nearest.count);
        return;
    }
    search_in_order(place(position), nearest);
}

#if defined(__x86_64__)
// Whether the processor and the operating system run AVX2 code: the
// instruction set, and the upper halves of the vector registers saved with
// every thread's state.
bool processor_has_avx2() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const unsigned kOsxsave = 1u << 27, kAvx = 1u << 28;
    if ((ecx & (kOsxsave | kAvx)) != (kOsxsave | kAvx)) return false;
    unsigned xcr0_low, xcr0_high;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    const unsigned kSseAndAvxState = 0x6;
    if ((xcr0_low & kSseAndAvxState) != kSseAndAvxState) return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return (ebx & (1u << 5)) != 0;
}

// 0 until first asked, then 1 without AVX2 and 2 with it. Constant
// initialised, so that loading the plug-in runs nothing; threads that ask at
// once all store the same answer.
std::atomic<int> avx2_known{0};
#endif

}  // namespace

PairSearch pair_search() {
#if defined(__x86_64__)
    int known = avx2_known.load(std::memory_order_relaxed);
    if (known == 0) {
        known = processor_has_avx2() ? 2 : 1;
        avx2_known.store(known, std::memory_order_relaxed);
    }
    if (known == 2) return pair_search_avx2;
#endif
    return pair_search_baseline;
}

void nearest_two_by(PairSearch search, const double position[3], double distances[2], double (*offsets)[3],
                    std::uint32_t point_ids[2]) {
    const Results out{distances, offsets, point_ids};
    if (has_nan(position)) {
        out.fill_nan(2);
        return;
    }
    const Placed at = place(position);
    PairFound found[2];
    if (!search(at, found)) {
        CallerNearest nearest{2, out};
        search_in_order(at, nearest);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        distances[k] = std::sqrt(found[k].d2) * kInverseScale;
        point_ids[k] = found[k].id;
        if (offsets) {
            const PointRef& p = found[k].point;
            const int cube[3] = {at.cube[0] + p.offset[0], at.cube[1] + p.offset[1], at.cube[2] + p.offset[2]};
            const Candidate c = point_of(cube, cube_seed(cube), p.index, at.scaled);
            for (int a = 0; a < 3; ++a) offsets[k][a] = c.offset[a] * kInverseScale;
        }
    }
}

// The entry points ask for two points: that search has a faster form, which
// also runs without offsets when the caller wants none.
void Worley(const double position[3], int nearest_count, double* distances, double (*offsets)[3],
            std::uint32_t* point_ids) {
    if (nearest_count == 2) {
        nearest_two_by(pair_search(), position, distances, offsets, point_ids);
        return;
    }
    if (nearest_count < 1) return;
    CallerNearest nearest{nearest_count, {distances, offsets, point_ids}};
    search_from(position, nearest);
}

TwoDistances nearest_two_in_order(double x, double y, double z, std::uint32_t point_ids[2]) {
    const double position[3] = {x, y, z};
    TwoDistances two;
    CallerNearest nearest{2, {two.distance, nullptr, point_ids}};
    search_from(position, nearest);
    return two;
}

namespace {

// The processor's nearest_two, chosen on the first call: until then the
// pointer holds the chooser, constant initialised, so that loading the
// plug-in runs nothing; threads that choose at once store the same answer.
TwoDistances choose_nearest_two(double x, double y, double z, std::uint32_t point_ids[2]);
std::atomic<NearestTwo> chosen_nearest_two{choose_nearest_two};

TwoDistances choose_nearest_two(double x, double y, double z, std::uint32_t point_ids[2]) {
    NearestTwo chosen = nearest_two_baseline;
#if defined(__x86_64__)
    if (pair_search() == pair_search_avx2) chosen = nearest_two_avx2;
#endif
    chosen_nearest_two.store(chosen, std::memory_order_relaxed);
    return chosen(x, y, z, point_ids);
}

}  // namespace

TwoDistances nearest_two(double x, double y, double z, std::uint32_t point_ids[2]) {
    return chosen_nearest_two.load(std::memory_order_relaxed)(x, y, z, point_ids);
}

void nearest_two(const double position[3], double distances[2], std::uint32_t point_ids[2]) {
    const TwoDistances two = nearest_two(position[0], position[1], position[2], point_ids);
    distances[0] = two.distance[0];
    distances[1] = two.distance[1];
}

}  // namespace cellular
