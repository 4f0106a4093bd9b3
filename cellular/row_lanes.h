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
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "cellular/pair_lanes.h"
#include "cellular/row_search.h"

namespace cellular {
namespace {

constexpr int kRunPoints = 3 * kColumnPoints;

// The points a run measures, lanes beyond them padded with a far distance
// that marks without becoming a NaN.
struct Candidates {
    int count;
    alignas(32) double x[kRunPoints];
    alignas(32) double dy2[kRunPoints];
    alignas(32) double dz2[kRunPoints];
    std::uint32_t id[kRunPoints];
};

// A candidate's name is its place.
struct RunNames {
    std::uint64_t name[kRunPoints];
};
constexpr RunNames run_names() {
    RunNames t{};
    for (int k = 0; k < kRunPoints; ++k) t.name[k] = static_cast<std::uint64_t>(k);
    return t;
}
constexpr RunNames kRunNames = run_names();
static_assert(kRunPoints <= kNameBits + 1, "every candidate has a name");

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
            for (unsigned lanes = lanes_of(load_at<Doubles>(lower + at) <= kept); lanes != 0; lanes &= lanes - 1) {
                const int k = v + __builtin_ctz(lanes);
                c.x[n] = col->x[k];
                c.dy2[n] = col->dy2[k];
                c.dz2[n] = col->dz2[k];
                c.id[n] = col->id[k];
                ++n;
            }
        }
    }
    for (; n % kLanes != 0; ++n) {
        c.x[n] = 0.0;
        c.dy2[n] = 1e300;
        c.dz2[n] = 0.0;
        c.id[n] = 0;
    }
    c.count = n;
}

// A candidate's squared distance from scaled x s, as the lanes measure it.
inline double distance2(const Candidates& c, int k, double s) {
    const double d = c.x[k] - s;
    return (d * d + c.dy2[k]) + c.dz2[k];
}

inline void search_run(const Column* const (&three)[3], double y, double z, const double* x, std::size_t n,
                       double* f1, double* f2, std::uint32_t* id) {
    double low = x[0] * kScale, high = low;
    for (std::size_t i = 1; i < n; ++i) {
        const double s = x[i] * kScale;
        low = s < low ? s : low;
        high = s > high ? s : high;
    }
    Candidates c;
    choose(three, low, high, c);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = x[i] * kScale;
        const Doubles at = splat<Doubles>(s);
        Least least;
        for (int v = 0; v < c.count; v += kLanes) {
            const Doubles d = load_at<Doubles>(c.x + v) - at;
            const Doubles d2 = (d * d + load_at<Doubles>(c.dy2 + v)) + load_at<Doubles>(c.dz2 + v);
            least.add(marked(d2, load_at<Words>(kRunNames.name + v)));
        }
        const Two two = least_two(least);
        const std::uint64_t first = bits_of(two.first), second = bits_of(two.second);
        if (!apart(least, first, second)) {
            std::uint32_t ids[2];
            const TwoDistances found = nearest_two(x[i], y, z, ids);
            f1[i] = found.distance[0];
            if (f2) f2[i] = found.distance[1];
            if (id) id[i] = ids[0];
            continue;
        }
        const int k0 = static_cast<int>(first & kNameBits), k1 = static_cast<int>(second & kNameBits);
        f1[i] = std::sqrt(distance2(c, k0, s)) * kInverseScale;
        if (f2) f2[i] = std::sqrt(distance2(c, k1, s)) * kInverseScale;
        if (id) id[i] = c.id[k0];
    }
}

}  // namespace
}  // namespace cellular
