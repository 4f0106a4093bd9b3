// The body of the row search, compiled once per instruction set as the pair
// search is, whose lanes and marks it shares.
//
// The samples of a run lie in one x cube, between the least and the greatest
// scaled x. A point's squared distance from any of them is at least the one
// measured from the nearer end of that span on x (or none on x where the
// point lies within it), and at most the one from the farther end: each
// step of the measure rounds monotonically. No sample's second distance
// exceeds the second least of the points' greatest distances, so only the
// points whose least distance is not beyond it are measured, and they hold
// every sample's nearest two and every point as near as either.
//
// Each lane is a sample, and measures every candidate in turn; its three
// least marked distances are that sample's, tested as the pair search tests
// its three least. A sample that fails the test is searched on its own.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "cellular/pair_lanes.h"
#include "cellular/row_search.h"

namespace cellular {
namespace {

constexpr int kRunPoints = 3 * kColumnPoints;

// The points a run measures; a candidate's name is its place. Room for a
// group of lanes past the most there can be, which the choosing writes.
struct Candidates {
    int count;
    alignas(32) double x[kRunPoints];
    alignas(32) double dy2[kRunPoints];
    alignas(32) double dz2[kRunPoints];
    alignas(32) std::uint64_t id[kRunPoints];
};
static_assert(kRunPoints <= kNameBits + 1, "every candidate has a name");
static_assert(27 * kMaxPoints + kLanes <= kRunPoints, "room for the last group");

template <class V, class T>
inline V load_at(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T, class V>
inline void store_at(T* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// Every lane the value at p, loaded once.
inline Doubles every_lane(const double& p) {
#if defined(__AVX2__)
    return (Doubles)_mm256_broadcast_sd(&p);
#else
    return splat<Doubles>(p);
#endif
}

// The values at base[index[lane]].
inline Doubles gathered(const double* base, const Words& index) {
#if defined(__AVX2__)
    return (Doubles)_mm256_i64gather_pd(base, (Integers)index, 8);
#else
    Doubles v;
    for (int lane = 0; lane < kLanes; ++lane) v[lane] = base[index[lane]];
    return v;
#endif
}

inline Doubles square_roots(const Doubles& v) {
#if defined(__AVX2__)
    return (Doubles)_mm256_sqrt_pd((Reals)v);
#elif defined(__SSE2__)
    return (Doubles)_mm_sqrt_pd((Reals)v);
#else
    Doubles r;
    for (int lane = 0; lane < kLanes; ++lane) r[lane] = std::sqrt(v[lane]);
    return r;
#endif
}

// The squares of a column's y and z differences from the row, as every
// search measures them; infinite beyond its points.
inline void square(Column& c, const Columns& row) {
    const Doubles y = splat<Doubles>(row.scaled_y), z = splat<Doubles>(row.scaled_z);
    for (int v = 0; v < c.padded; v += kLanes) {
        const Doubles dy = load_at<Doubles>(c.y + v) - y, dz = load_at<Doubles>(c.z + v) - z;
        store_at(c.dy2 + v, dy * dy);
        store_at(c.dz2 + v, dz * dz);
    }
    c.row = row.row;
}

#if defined(__AVX2__)
// For each set of lanes, the 32-bit halves that bring those lanes to the
// front, in order.
struct Compressions {
    std::int32_t half[1 << kLanes][2 * kLanes];
};
constexpr Compressions compressions() {
    Compressions t{};
    for (int lanes = 0; lanes < 1 << kLanes; ++lanes) {
        int n = 0;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (lanes >> lane & 1) {
                t.half[lanes][2 * n] = 2 * lane;
                t.half[lanes][2 * n + 1] = 2 * lane + 1;
                ++n;
            }
        }
    }
    return t;
}
constexpr Compressions kCompressions = compressions();
#endif

// The group of values from, those of the given lanes first and in order,
// written to to; past them, anything.
template <class T>
inline void append(T* to, const T* from, unsigned lanes) {
#if defined(__AVX2__)
    const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCompressions.half[lanes]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), order));
#else
    for (int lane = 0, n = 0; lane < kLanes; ++lane) {
        to[n] = from[lane];
        n += static_cast<int>(lanes >> lane & 1);
    }
#endif
}

inline void choose(const Column* const (&three)[3], double low, double high, Candidates& c) {
    const Doubles lo = splat<Doubles>(low), hi = splat<Doubles>(high);
    Least upper;
    alignas(32) double lower[kRunPoints];
    int at = 0;
    for (const Column* col : three) {
        for (int v = 0; v < col->padded; v += kLanes, at += kLanes) {
            const Doubles px = load_at<Doubles>(col->x + v);
            const Doubles a = px - lo, b = px - hi;
            const Doubles farthest = greater(a, -b), nearest = greater(greater(b, -a), Doubles{});
            const Doubles dy2 = load_at<Doubles>(col->dy2 + v), dz2 = load_at<Doubles>(col->dz2 + v);
            upper.add((farthest * farthest + dy2) + dz2);
            store_at(lower + at, (nearest * nearest + dy2) + dz2);
        }
    }
    // Places without points have infinite distances, which no bound keeps.
    double bound = least_two(upper).second;
    if (!(bound <= std::numeric_limits<double>::max())) bound = std::numeric_limits<double>::max();
    const Doubles kept = splat<Doubles>(bound);
    int n = 0;
    at = 0;
    for (const Column* col : three) {
        for (int v = 0; v < col->padded; v += kLanes, at += kLanes) {
            const unsigned lanes = lanes_of(load_at<Doubles>(lower + at) <= kept);
            append(c.x + n, col->x + v, lanes);
            append(c.dy2 + n, col->dy2 + v, lanes);
            append(c.dz2 + n, col->dz2 + v, lanes);
            append(c.id + n, col->id + v, lanes);
            n += __builtin_popcount(lanes);
        }
    }
    c.count = n;
}

// The candidates' squared distances from the lanes' scaled x, as the lanes
// measured them.
inline Doubles distances2(const Candidates& c, const Words& names, const Doubles& s) {
    const Words k = names & kNameBits;
    const Doubles d = gathered(c.x, k) - s;
    return (d * d + gathered(c.dy2, k)) + gathered(c.dz2, k);
}

// The sample i searched on its own, where the lanes give up.
inline void search_alone(const double* x, std::size_t i, const Columns& row, double* f1, double* f2,
                         std::uint32_t* id) {
    std::uint32_t ids[2];
    const TwoDistances found = nearest_two(x[i], row.y, row.z, ids);
    f1[i] = found.distance[0];
    if (f2) f2[i] = found.distance[1];
    if (id) id[i] = ids[0];
}

// The results of the lanes samples from x[from] on, which measured every
// candidate into least from scaled s.
inline void finish(const Candidates& c, const Least& least, const Doubles& s, const double* x, std::size_t from,
                   std::size_t lanes, const Columns& row, double* f1, double* f2, std::uint32_t* id) {
    // As the pair search's choice, each lane on its own: no third below the
    // end of the second's span, and the first's span not the second's.
    const Words nearest = (Words)least.first, second = (Words)least.second;
    const Masks tied =
        (((nearest ^ second) & ~kNameBits) == 0) | (least.third < (Doubles)((second | kNameBits) + 1));
    const unsigned given_up = lanes_of(tied);
    const Doubles d1 = square_roots(distances2(c, nearest, s)) * kInverseScale;
    Doubles d2{};
    if (f2) d2 = square_roots(distances2(c, second, s)) * kInverseScale;
    if (lanes == kLanes) {
        store_at(f1 + from, d1);
        if (f2) store_at(f2 + from, d2);
    } else {
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            f1[from + lane] = d1[lane];
            if (f2) f2[from + lane] = d2[lane];
        }
    }
    if (id) {
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            id[from + lane] = static_cast<std::uint32_t>(c.id[nearest[lane] & kNameBits]);
        }
    }
    if (given_up == 0) return;
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        if (given_up >> lane & 1) search_alone(x, from + lane, row, f1, f2, id);
    }
}

// Two vectors of samples measured together, each candidate loaded once for
// both.
constexpr std::size_t kSamples = 2 * kLanes;

inline void search_run(Column* const (&three)[3], const Columns& row, const double* x, const Run& run, double* f1,
                       double* f2, std::uint32_t* id) {
    for (Column* col : three) {
        if (col->row != row.row) square(*col, row);
    }
    Candidates c;
    choose({three[0], three[1], three[2]}, run.low, run.high, c);
    if (c.count < 2) {
        for (std::size_t i = 0; i < run.n; ++i) search_alone(x, i, row, f1, f2, id);
        return;
    }
    for (std::size_t first = 0; first < run.n; first += kSamples) {
        // The last sample repeated in the lanes past the run's end.
        const std::size_t m = run.n - first < kSamples ? run.n - first : kSamples;
        Doubles s0, s1;
        if (m == kSamples) {
            s0 = load_at<Doubles>(x + first) * kScale;
            s1 = load_at<Doubles>(x + first + kLanes) * kScale;
        } else {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                s0[lane] = x[first + (lane < m ? lane : m - 1)] * kScale;
                s1[lane] = x[first + (kLanes + lane < m ? kLanes + lane : m - 1)] * kScale;
            }
        }
        Least l0, l1;
        Words name{};
        for (int k = 0; k < c.count; ++k, name += 1) {
            const Doubles cx = every_lane(c.x[k]), cy = every_lane(c.dy2[k]), cz = every_lane(c.dz2[k]);
            const Doubles d0 = cx - s0, d1 = cx - s1;
            l0.add(marked((d0 * d0 + cy) + cz, name));
            l1.add(marked((d1 * d1 + cy) + cz, name));
        }
        finish(c, l0, s0, x, first, m < kLanes ? m : kLanes, row, f1, f2, id);
        if (m > kLanes) finish(c, l1, s1, x, first + kLanes, m - kLanes, row, f1, f2, id);
    }
}

// Sample i of a row started for the search. With AVX2 it is placed as the
// search over arrays places a position, its three axes together in lanes,
// which costs less than spreading its placed axes into the search.
inline void start_sample(const Columns& row, const double* x, const AxisPlace* placed, std::size_t i, Search& s) {
#if defined(__AVX2__)
    // Every sample here has a cube on each axis, where the placing holds.
    static_cast<void>(placed);
    start_at(x[i], row.y, row.z, s);
#else
    static_cast<void>(x);
    const AxisPlace p[3] = {placed[i], row.place_y, row.place_z};
    start_search(p, s);
#endif
    clear(s);
}

// The samples of a row whose cubes are not shared, each searched by the pair
// search from its own x and the row's y and z. Their blocks are filtered
// several at a time, as the search over arrays filters them.
inline void search_scattered(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n, double* f1,
                             double* f2, std::uint32_t* id) {
    for (std::size_t i = 0; i < n; i += kTogether) {
        const int count = n - i < kTogether ? static_cast<int>(n - i) : kTogether;
        Search searches[kTogether];
        for (int k = 0; k < count; ++k) start_sample(row, x, placed, i + k, searches[k]);
        if (count == kTogether) {
            filter_blocks(searches);
        } else {
            for (int k = 0; k < count; ++k) filter(searches[k], kBlock);
        }
        for (int k = 0; k < count; ++k) {
            PairFound found[2];
            std::uint32_t ids[2];
            const TwoDistances two = end_search(searches[k], found)
                                         ? distances_of(found, ids)
                                         : nearest_two_in_order(x[i + k], row.y, row.z, ids);
            f1[i + k] = two.distance[0];
            if (f2) f2[i + k] = two.distance[1];
            if (id) id[i + k] = ids[0];
        }
    }
}

}  // namespace
}  // namespace cellular
