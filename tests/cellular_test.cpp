#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "cellular/each_search.h"
#include "cellular/pair_search.h"
#include "cellular/row_search.h"
#include "cellular/worley.h"
#include "support/samples.h"

namespace {

constexpr double kScale = 0.39815;
constexpr double kInverseScale = 2.5116162250408136;
// Every point the 27 searched cubes can hold: five per cube.
constexpr int kEveryPoint = 27 * 5;

std::uint32_t next(std::uint32_t v) { return 1402024253u * v + 586950981u; }

std::uint32_t next_n(std::uint32_t v, int times) {
    for (int i = 0; i < times; ++i) v = next(v);
    return v;
}

std::uint32_t seed_of(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return 702395077u * x + 915488749u * y + 2120969693u * z;
}

double fraction(std::uint32_t state) { return (state + 0.5) / 4294967296.0; }

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct Result {
    int n = 0;
    double distances[kEveryPoint] = {};
    double offsets[kEveryPoint][3] = {};
    std::uint32_t ids[kEveryPoint] = {};
};

Result worley(const std::array<double, 3>& position, int n) {
    Result r;
    r.n = n;
    cellular::Worley(position.data(), n, r.distances, r.offsets, r.ids);
    return r;
}

// Bit for bit, entry by entry.
void expect_same(const Result& got, const Result& want, const std::array<double, 3>& position) {
    ASSERT_EQ(got.n, want.n);
    for (int k = 0; k < want.n; ++k) {
        const auto where = [&] {
            return testing::Message() << "entry " << k << " of " << want.n << " at (" << position[0] << ", "
                                      << position[1] << ", " << position[2] << ")";
        };
        EXPECT_EQ(bits(got.distances[k]), bits(want.distances[k])) << where();
        EXPECT_EQ(got.ids[k], want.ids[k]) << where();
        for (int a = 0; a < 3; ++a) EXPECT_EQ(bits(got.offsets[k][a]), bits(want.offsets[k][a])) << where();
    }
}

// The index of the entry with this identifier, or -1.
int entry_of(const Result& r, std::uint32_t id) {
    const std::uint32_t* it = std::find(r.ids, r.ids + r.n, id);
    return it == r.ids + r.n ? -1 : static_cast<int>(it - r.ids);
}

// An independent, plain rendering of the search: every feature point of the
// central cube and its 26 neighbours in visiting order, stably sorted by
// squared distance, so ties keep the point found first.
namespace brute_force {

const int kPointCount[256] = {
    4, 3, 1, 1, 1, 2, 4, 2, 2, 2, 5, 1, 0, 2, 1, 2, 2, 0, 4, 3, 2, 1, 2, 1, 3, 2, 2, 4, 2, 2, 5, 1,
    2, 3, 2, 2, 2, 2, 2, 3, 2, 4, 2, 5, 3, 2, 2, 2, 5, 3, 3, 5, 2, 1, 3, 3, 4, 4, 2, 3, 0, 4, 2, 2,
    2, 1, 3, 2, 2, 2, 3, 3, 3, 1, 2, 0, 2, 1, 1, 2, 2, 2, 2, 5, 3, 2, 3, 2, 3, 2, 2, 1, 0, 2, 1, 1,
    2, 1, 2, 2, 1, 3, 4, 2, 2, 2, 5, 4, 2, 4, 2, 2, 5, 4, 3, 2, 2, 5, 4, 3, 3, 3, 5, 2, 2, 2, 2, 2,
    3, 1, 1, 4, 2, 1, 3, 3, 4, 3, 2, 4, 3, 3, 3, 4, 5, 1, 4, 2, 4, 3, 1, 2, 3, 5, 3, 2, 1, 3, 1, 3,
    3, 3, 2, 3, 1, 5, 5, 4, 2, 2, 4, 1, 3, 4, 1, 5, 3, 3, 5, 3, 4, 3, 2, 2, 1, 1, 1, 1, 1, 2, 4, 5,
    4, 5, 4, 2, 1, 5, 1, 1, 2, 3, 3, 3, 2, 5, 2, 3, 3, 2, 0, 2, 1, 1, 4, 2, 1, 3, 2, 1, 2, 2, 3, 2,
    5, 5, 3, 4, 5, 5, 2, 4, 4, 5, 3, 2, 2, 2, 1, 4, 2, 3, 3, 4, 2, 5, 4, 2, 4, 2, 2, 2, 4, 5, 3, 2,
};

// The central cube, then the six faces, twelve edges and eight corners.
const int kVisitingOrder[27][3] = {
    {0, 0, 0},
    {-1, 0, 0},   {0, -1, 0},  {0, 0, -1},  {1, 0, 0},   {0, 1, 0},  {0, 0, 1},
    {-1, -1, 0},  {-1, 0, -1}, {0, -1, -1}, {1, 1, 0},   {1, 0, 1},  {0, 1, 1},
    {-1, 1, 0},   {-1, 0, 1},  {0, -1, 1},  {1, -1, 0},  {1, 0, -1}, {0, 1, -1},
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
    {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1},
};

struct FeaturePoint {
    std::uint32_t id;
    double location[3];  // in scaled space
};

std::vector<FeaturePoint> cube_points(const long long (&cube)[3]) {
    const std::uint32_t seed = seed_of(static_cast<std::uint32_t>(cube[0]), static_cast<std::uint32_t>(cube[1]),
                                       static_cast<std::uint32_t>(cube[2]));
    std::vector<FeaturePoint> points;
    std::uint32_t state = next(seed);
    for (int m = 0; m < kPointCount[seed >> 24]; ++m) {
        FeaturePoint p{state, {}};
        for (int a = 0; a < 3; ++a) {
            state = next(state);
            p.location[a] = static_cast<double>(cube[a]) + fraction(state);
        }
        state = next(state);
        points.push_back(p);
    }
    return points;
}

struct Found {
    double d2;
    std::uint32_t id;
    double offset[3];
};

long long cube_index(double scaled) {
    const long long truncated = static_cast<long long>(scaled);
    return scaled < 0 ? truncated - 1 : truncated;
}

// In scaled space, for a position whose scaled coordinates are in range.
std::vector<Found> every_point(const std::array<double, 3>& position) {
    double s[3];
    long long cube[3];
    for (int a = 0; a < 3; ++a) {
        s[a] = position[a] * kScale;
        cube[a] = cube_index(s[a]);
    }
    std::vector<Found> found;
    for (const auto& step : kVisitingOrder) {
        const long long c[3] = {cube[0] + step[0], cube[1] + step[1], cube[2] + step[2]};
        for (const FeaturePoint& p : cube_points(c)) {
            Found f{0, p.id, {}};
            for (int a = 0; a < 3; ++a) f.offset[a] = p.location[a] - s[a];
            f.d2 = (f.offset[0] * f.offset[0] + f.offset[1] * f.offset[1]) + f.offset[2] * f.offset[2];
            found.push_back(f);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.d2 < b.d2; });
    return found;
}

// Entries beyond the points found keep the start distance and the zeroed
// offsets and identifiers of a fresh Result.
Result nearest(const std::array<double, 3>& position, int n) {
    const std::vector<Found> found = every_point(position);
    Result r;
    r.n = n;
    for (int k = 0; k < n; ++k) {
        const bool filled = k < static_cast<int>(found.size());
        r.distances[k] = std::sqrt(filled ? found[k].d2 : 999999.9) * kInverseScale;
        for (int a = 0; a < 3; ++a) r.offsets[k][a] = filled ? found[k].offset[a] * kInverseScale : 0.0;
        r.ids[k] = filled ? found[k].id : 0;
    }
    return r;
}

}  // namespace brute_force

// A caller coordinate within a few steps of s / 0.39815 whose scaled value is
// exactly s, when there is one.
bool position_scaling_to(double s, double& position) {
    double x = s * kInverseScale;
    for (int i = 0; i < 8; ++i) x = std::nextafter(x, -std::numeric_limits<double>::infinity());
    for (int i = 0; i < 17; ++i, x = std::nextafter(x, std::numeric_limits<double>::infinity())) {
        if (x * kScale == s) {
            position = x;
            return true;
        }
    }
    return false;
}

// Positions of every kind: the sample coordinates, widened; coordinates on
// cube faces (whole scaled values, negative ones too) mixed with others; and
// cubes next to the ends of the 32-bit range.
std::vector<std::array<double, 3>> positions() {
    std::vector<std::array<double, 3>> list;
    testing_support::Samples samples(41);
    for (int i = 0; i < 2500; ++i) {
        const std::vector<float> c = samples.coordinates(3);
        list.push_back({c[0], c[1], c[2]});
    }
    for (int i = 0; i < 600; ++i) {
        std::array<double, 3> p = {samples.coordinate(), samples.coordinate(), samples.coordinate()};
        for (int a = 0; a < 3; ++a) {
            const double whole = static_cast<double>(static_cast<int>(samples.next_bits() % 21) - 10);
            if (samples.next_bits() % 3 != 0) position_scaling_to(whole, p[a]);
        }
        list.push_back(p);
    }
    double limit = 0;
    EXPECT_TRUE(position_scaling_to(2147483647.0, limit));
    const double inside = std::nextafter(limit, 0.0);
    EXPECT_LT(inside * kScale, 2147483647.0);
    list.push_back({inside, -inside, 0.5});
    list.push_back({-inside, 1.0, inside});
    for (const double s : {2147483646.0, -2147483646.0, -2147483645.0}) {
        double x = 0;
        EXPECT_TRUE(position_scaling_to(s, x)) << s;
        list.push_back({x, -x, 0.25});
    }
    return list;
}

// The place in the visiting order of the cube holding scaled location p,
// seen from scaled position s, or -1 when that cube is not searched.
int place_in_order(const double (&p)[3], const double (&s)[3]) {
    for (int i = 0; i < 27; ++i) {
        bool match = true;
        for (int a = 0; a < 3; ++a) {
            match = match && brute_force::cube_index(p[a]) ==
                                 brute_force::cube_index(s[a]) + brute_force::kVisitingOrder[i][a];
        }
        if (match) return i;
    }
    return -1;
}

// Scaled positions equally distant from scaled locations p and q: the
// midpoint, and the two centres of a quarter turn about z that takes p to q.
// (dx * dx + dy * dy) + dz * dz is unchanged when signs flip or dx and dy
// swap, and near the origin every sum and difference here is exact, so the
// two distances agree to the last bit.
std::array<std::array<double, 3>, 3> equidistant(const double (&p)[3], const double (&q)[3]) {
    const double z = (p[2] + q[2]) / 2;
    return {{
        {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, z},
        {(p[0] - q[1] + p[1] + q[0]) / 2, (p[1] + q[0] - p[0] + q[1]) / 2, z},
        {(p[0] + q[1] + q[0] - p[1]) / 2, (p[0] + q[1] - q[0] + p[1]) / 2, z},
    }};
}

// Positions where two feature points of different searched cubes are equally
// distant, one for each pair of places in the visiting order that the points
// near the origin offer. With room for every point, which of the two comes
// first shows the visiting order and the insertion rule.
std::vector<std::array<double, 3>> tie_positions() {
    std::vector<brute_force::FeaturePoint> points;
    for (long long x = -2; x <= 2; ++x) {
        for (long long y = -2; y <= 2; ++y) {
            for (long long z = -2; z <= 2; ++z) {
                for (const auto& p : brute_force::cube_points({x, y, z})) points.push_back(p);
            }
        }
    }
    std::vector<std::array<double, 3>> ties;
    bool covered[27][27] = {};
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            const brute_force::FeaturePoint &p = points[i], &q = points[j];
            for (const auto& s : equidistant(p.location, q.location)) {
                const double scaled[3] = {s[0], s[1], s[2]};
                const int pi = place_in_order(p.location, scaled), qi = place_in_order(q.location, scaled);
                if (pi < 0 || qi < 0 || pi == qi || covered[pi][qi]) continue;
                std::array<double, 3> position;
                bool exact = true;
                for (int a = 0; a < 3; ++a) exact = exact && position_scaling_to(s[a], position[a]);
                if (!exact) continue;
                const Result r = brute_force::nearest(position, kEveryPoint);
                const int k = entry_of(r, p.id), l = entry_of(r, q.id);
                if (k < 0 || l < 0 || r.distances[k] != r.distances[l]) continue;
                covered[pi][qi] = covered[qi][pi] = true;
                ties.push_back(position);
            }
        }
    }
    return ties;
}

TEST(Worley, EquallyDistantPointsKeepTheOrderTheyAreFoundIn) {
    const std::vector<std::array<double, 3>> ties = tie_positions();
    // Of the 351 pairs of places; the rest (two cubes on the same side in z,
    // or on the same sides in both x and y) offer no such position.
    EXPECT_GE(ties.size(), 250u);
    for (const auto& position : ties) {
        for (const int n : {2, 9, kEveryPoint}) {
            expect_same(worley(position, n), brute_force::nearest(position, n), position);
        }
    }
}

// Every form this processor runs of a search built per instruction set:
// the plain one, and the AVX2 one (null but on x86-64) where the entry points
// use it.
template <class Search>
std::vector<Search> runnable(Search baseline, Search avx2) {
    std::vector<Search> forms = {baseline};
    if (avx2 && cellular::pair_search() != cellular::pair_search_baseline) forms.push_back(avx2);
    return forms;
}
#if defined(__x86_64__)
#define AVX2_FORM(form) form
#else
#define AVX2_FORM(form) nullptr
#endif

std::vector<cellular::PairSearch> pair_searches() {
    return runnable<cellular::PairSearch>(cellular::pair_search_baseline, AVX2_FORM(cellular::pair_search_avx2));
}

// The tie positions moved by a few units in the last place on one axis, so
// that two candidates differ in their last bits only.
std::vector<std::array<double, 3>> near_tie_positions() {
    std::vector<std::array<double, 3>> list;
    for (const auto& tie : tie_positions()) {
        for (const int axis : {0, 1, 2}) {
            for (const int ulps : {1, -1, 3, -40, 200}) {
                std::array<double, 3> p = tie;
                for (int k = 0; k < (ulps < 0 ? -ulps : ulps); ++k) {
                    p[axis] = std::nextafter(p[axis], ulps < 0 ? -1e300 : 1e300);
                }
                list.push_back(p);
            }
        }
    }
    return list;
}

// Every form of the entry points' search this processor runs.
std::vector<cellular::NearestTwo> nearest_twos() {
    return runnable<cellular::NearestTwo>(cellular::nearest_two_baseline, AVX2_FORM(cellular::nearest_two_avx2));
}

// Every form of the search over arrays this processor runs.
std::vector<cellular::EachSearch> each_searches() {
    return runnable<cellular::EachSearch>(cellular::each_search_baseline, AVX2_FORM(cellular::each_search_avx2));
}

// Each form of the entry points' own call at the positions, and of the
// search over arrays with them and three positions that are not finite
// (which get NaN and the identifier 0), bit for bit the brute-force scan.
void expect_entry_forms(const std::vector<std::array<double, 3>>& list) {
    for (const cellular::NearestTwo nearest_two : nearest_twos()) {
        for (const auto& position : list) {
            const Result want = brute_force::nearest(position, 2);
            std::uint32_t ids[2];
            const cellular::TwoDistances two = nearest_two(position[0], position[1], position[2], ids);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(bits(two.distance[k]), bits(want.distances[k])) << "entry " << k;
                EXPECT_EQ(ids[k], want.ids[k]) << "entry " << k;
            }
            if (testing::Test::HasFailure()) return;
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::vector<double> axis[3];
    for (const auto& position : list) {
        for (int a = 0; a < 3; ++a) axis[a].push_back(position[a]);
    }
    for (const auto& unfinite : {std::array<double, 3>{nan, 0.5, 0.5}, {0.5, inf, 0.5}, {0.5, 0.5, -inf}}) {
        for (int a = 0; a < 3; ++a) axis[a].push_back(unfinite[a]);
    }
    const std::size_t n = axis[0].size(), finite = list.size();
    for (const cellular::EachSearch search : each_searches()) {
        std::vector<double> f1(n), f2(n);
        std::vector<std::uint32_t> id(n, 1);
        search(axis[0].data(), axis[1].data(), axis[2].data(), n, f1.data(), f2.data(), id.data());
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= finite) {
                EXPECT_TRUE(std::isnan(f1[i]) && std::isnan(f2[i])) << "sample " << i;
                EXPECT_EQ(id[i], 0u) << "sample " << i;
                continue;
            }
            const Result want = brute_force::nearest(list[i], 2);
            EXPECT_EQ(bits(f1[i]), bits(want.distances[0])) << "sample " << i;
            EXPECT_EQ(bits(f2[i]), bits(want.distances[1])) << "sample " << i;
            EXPECT_EQ(id[i], want.ids[0]) << "sample " << i;
        }
        if (testing::Test::HasFailure()) return;
    }
}

cellular::Placed placed(const std::array<double, 3>& position) {
    cellular::Placed at;
    for (int a = 0; a < 3; ++a) {
        at.scaled[a] = position[a] * kScale;
        at.cube[a] = static_cast<int>(brute_force::cube_index(at.scaled[a]));
    }
    return at;
}

// Each pair search with the entry points' count of two, bit for bit against
// the brute-force scan, with offsets and without, at every kind of position,
// at ties and where two candidates differ in their last bits only; and each
// form of the entry points' own call and of the search over arrays.
TEST(Worley, EveryPairSearchFindsWhatABruteForceScanFinds) {
    std::vector<std::array<double, 3>> list = positions();
    for (const auto& t : tie_positions()) list.push_back(t);
    for (const auto& t : near_tie_positions()) list.push_back(t);
    for (const cellular::PairSearch search : pair_searches()) {
        for (const auto& position : list) {
            Result r;
            r.n = 2;
            cellular::nearest_two_by(search, position.data(), r.distances, r.offsets, r.ids);
            const Result want = brute_force::nearest(position, 2);
            expect_same(r, want, position);
            double distances[2];
            std::uint32_t ids[2];
            cellular::nearest_two_by(search, position.data(), distances, nullptr, ids);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(bits(distances[k]), bits(want.distances[k])) << "entry " << k;
                EXPECT_EQ(ids[k], want.ids[k]) << "entry " << k;
            }
            if (HasFailure()) return;
        }
    }
    expect_entry_forms(list);
}

// Scaled coordinates on both sides of where the pair searches measure an
// offset as fraction + (corner - position) rather than (corner + fraction) -
// position: magnitudes about 0 and 1, where corner - position stops being
// exact below 1, and about 2^20, where corner + fraction stops being exact.
// The entry points' forms and the search over arrays, which place a
// position on its axes their own way, are held to the same.
TEST(Worley, PairSearchesKeepTheBitsAtTheEdgesOfTheirOffsetShortcut) {
    const double kEdges[] = {0.0, 1.0, -1.0, 1048572.0, -1048573.0, 1048576.0, -1048577.0};
    const double kNearZero[] = {0.0, -0.0, 1e-300, -1e-300, 4.9e-324};
    testing_support::Samples samples(7);
    std::vector<std::array<double, 3>> list;
    for (const double edge : kEdges) {
        for (int i = 0; i < 120; ++i) {
            std::array<double, 3> p = {samples.coordinate(), samples.coordinate(), samples.coordinate()};
            const double unit = static_cast<double>(samples.next_bits() >> 11) * 0x1p-53;
            p[i % 3] = (edge + (2.0 * unit - 1.0)) * kInverseScale;
            list.push_back(p);
        }
    }
    for (const double tiny : kNearZero) {
        for (int axis = 0; axis < 3; ++axis) {
            std::array<double, 3> p = {samples.coordinate(), samples.coordinate(), samples.coordinate()};
            p[axis] = tiny;
            list.push_back(p);
        }
    }
    for (const cellular::PairSearch search : pair_searches()) {
        for (const auto& position : list) {
            Result r;
            r.n = 2;
            cellular::nearest_two_by(search, position.data(), r.distances, r.offsets, r.ids);
            expect_same(r, brute_force::nearest(position, 2), position);
            if (HasFailure()) return;
        }
    }
    expect_entry_forms(list);
}

// Positions whose nearest two include a point in a cube across two far faces
// of the central cube (two axes on which the position is nearer the other
// side): found by a scan of random positions, about one in 60000.
const std::array<double, 3> kAcrossTwoFarFaces[] = {
    {16.699843792407705, 26.357043302002367, -61.389082032149943},
    {36.615186696279977, 81.710715345103182, -74.9526476925964},
    {84.201077179879888, 26.147684303185997, 7.3975620615742486},
};

TEST(Worley, PairSearchesReachCubesAcrossTwoFarFaces) {
    for (const auto& position : kAcrossTwoFarFaces) {
        const Result want = brute_force::nearest(position, 2);
        bool across_two = false;
        for (int k = 0; k < 2; ++k) {
            int far_axes = 0;
            for (int a = 0; a < 3; ++a) {
                const double s = position[a] * kScale;
                const long long cube = brute_force::cube_index(s);
                const long long point_cube = brute_force::cube_index(s + want.offsets[k][a] * kScale);
                const bool upper_nearer = s - cube >= 0.5;
                far_axes += point_cube == cube + (upper_nearer ? -1 : 1);
            }
            across_two = across_two || far_axes >= 2;
        }
        ASSERT_TRUE(across_two) << position[0] << ", " << position[1] << ", " << position[2];
        for (const cellular::PairSearch search : pair_searches()) {
            Result r;
            r.n = 2;
            cellular::nearest_two_by(search, position.data(), r.distances, r.offsets, r.ids);
            expect_same(r, want, position);
        }
    }
}

// Where the second nearest is exactly as far as the nearest or the third,
// the lanes cannot order the candidates as the one-cube-at-a-time search
// does: each search gives up there, and at none of the other positions.
TEST(Worley, PairSearchesGiveUpWhereTheTwoNearestAreInATie) {
    for (const cellular::PairSearch search : pair_searches()) {
        int ties = 0;
        for (const auto& position : tie_positions()) {
            const Result r = brute_force::nearest(position, 3);
            const bool tie = r.distances[1] == r.distances[0] || r.distances[1] == r.distances[2];
            cellular::PairFound found[2];
            if (tie) {
                ++ties;
                EXPECT_FALSE(search(placed(position), found)) << position[0] << ", " << position[1] << ", " << position[2];
            }
        }
        EXPECT_GT(ties, 10);
        for (const auto& position : positions()) {
            cellular::PairFound found[2];
            EXPECT_TRUE(search(placed(position), found)) << position[0] << ", " << position[1] << ", " << position[2];
        }
    }
}

// The two searches along a row, a run's and the scattered samples', as one
// instruction set builds them.
struct RowSearch {
    cellular::RunSearch run;
    cellular::ScatteredSearch scattered;
};

// Every row search this processor runs.
std::vector<RowSearch> row_searches() {
    std::vector<RowSearch> forms = {{cellular::run_search_baseline, cellular::scattered_search_baseline}};
#if defined(__x86_64__)
    if (cellular::pair_search() != cellular::pair_search_baseline) {
        forms.push_back({cellular::run_search_avx2, cellular::scattered_search_avx2});
    }
#endif
    return forms;
}

// A row of samples (x[i], y, z), every coordinate with a cube, searched run
// by run as the grid form cuts it, but with runs of any length, and each
// sample on its own from its x placed beforehand: each sample bit for bit
// the brute-force scan, F2 and the identifier given or not. columns is kept
// from the rows before, as the grid form keeps it.
void expect_row(const RowSearch& search, cellular::Columns& columns, const std::vector<double>& x, double y,
                double z) {
    const std::size_t n = x.size();
    std::vector<double> f1(n), f2(n), f1_alone(n), f1_scattered(n), f2_scattered(n);
    std::vector<std::uint32_t> id(n), id_scattered(n);
    std::vector<cellular::AxisPlace> placed(n);
    cellular::start_row(columns, y, z);
    for (std::size_t i = 0; i < n;) {
        ASSERT_TRUE(cellular::has_cube(x[i])) << x[i];
        const cellular::Run run = cellular::run_from(x.data() + i, n - i);
        // The run is the samples from i on in x[i]'s cube, all of them.
        const long long cube = brute_force::cube_index(x[i] * kScale);
        for (std::size_t k = i; k < i + run.n; ++k) ASSERT_EQ(brute_force::cube_index(x[k] * kScale), cube) << x[k];
        if (i + run.n < n) {
            ASSERT_NE(brute_force::cube_index(x[i + run.n] * kScale), cube) << x[i + run.n];
        }
        cellular::nearest_two_run_by(search.run, columns, x.data() + i, run, f1.data() + i, f2.data() + i,
                                     id.data() + i);
        cellular::nearest_two_run_by(search.run, columns, x.data() + i, run, f1_alone.data() + i, nullptr, nullptr);
        i += run.n;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double scaled = x[i] * kScale;
        placed[i] = cellular::place_on_axis(scaled, cellular::cube_of(scaled));
    }
    search.scattered(columns, x.data(), placed.data(), n, f1_scattered.data(), f2_scattered.data(),
                     id_scattered.data());
    for (std::size_t i = 0; i < n; ++i) {
        const Result want = brute_force::nearest({x[i], y, z}, 2);
        const auto where = [&] { return testing::Message() << "sample " << i << " at (" << x[i] << ", " << y << ", " << z << ")"; };
        ASSERT_EQ(bits(f1[i]), bits(want.distances[0])) << where();
        ASSERT_EQ(bits(f2[i]), bits(want.distances[1])) << where();
        ASSERT_EQ(id[i], want.ids[0]) << where();
        ASSERT_EQ(bits(f1_alone[i]), bits(want.distances[0])) << where();
        ASSERT_EQ(bits(f1_scattered[i]), bits(want.distances[0])) << where();
        ASSERT_EQ(bits(f2_scattered[i]), bits(want.distances[1])) << where();
        ASSERT_EQ(id_scattered[i], want.ids[0]) << where();
    }
}

// The x of a position moved by k units in the last place.
double ulps_from(double x, int k) {
    for (; k > 0; --k) x = std::nextafter(x, 1e300);
    for (; k < 0; ++k) x = std::nextafter(x, -1e300);
    return x;
}

// The row search at every kind of sample: at ties and near them, where the
// lanes give up, in rows that hold them among samples spread over the same
// cube in no order; at the sample positions and cube faces, with
// neighbours across faces; along long rows over negative and positive
// cubes, rows of the same cubes at other y and z; and next to the ends of
// the 32-bit cubes.
TEST(RowSearch, EveryRowSearchFindsWhatABruteForceScanFinds) {
    std::vector<std::array<double, 3>> centres = tie_positions();
    for (const auto& t : near_tie_positions()) centres.push_back(t);
    const std::vector<std::array<double, 3>> list = positions();
    for (std::size_t i = 0; i < list.size(); i += 3) centres.push_back(list[i]);
    for (const RowSearch& search : row_searches()) {
        cellular::Columns columns;
        for (const auto& p : centres) {
            // The centre among its neighbours in the last place, then
            // spread over its cube (or the next ones), then again.
            std::vector<double> row;
            for (const int k : {0, 2, -1, 1, -2}) row.push_back(ulps_from(p[0], k));
            const double cube = std::floor(p[0] * kScale);
            for (const double f : {0.9, 0.05, 0.5, 0.99, 0.3, 0.7}) row.push_back((cube + f) * kInverseScale);
            row.push_back(p[0]);
            expect_row(search, columns, row, p[1], p[2]);
            if (HasFailure()) return;
        }
        double face = 0, below = 0;
        ASSERT_TRUE(position_scaling_to(3.0, face));
        ASSERT_TRUE(position_scaling_to(-2.0, below));
        const double ys[] = {0.0, -0.0, face, below, 0.37, -0.37, 1e6, -2.5e6};
        for (const double y : ys) {
            for (const double z : {0.0, below, 4.1}) {
                std::vector<double> row;
                for (double x = -31.0; x < 29.0; x += 0.0625) row.push_back(x);
                for (double x = -3.0; x < 3.0; x += 0.7) row.push_back(x);
                row.push_back(face);
                row.push_back(below);
                row.push_back(-0.0);
                expect_row(search, columns, row, y, z);
                if (HasFailure()) return;
            }
        }
        // Across the faces, the whole scaled values themselves among their
        // neighbours in the last place: 0 and -0.0 lie in cube 0, -1 in
        // cube -2.
        for (const double whole : {3.0, 1.0, 0.0, -1.0, -2.0, -6.0}) {
            double at = 0;
            ASSERT_TRUE(position_scaling_to(whole, at));
            std::vector<double> row;
            for (int k = -4; k <= 4; ++k) row.push_back(ulps_from(at, k));
            if (whole == 0.0) row.push_back(-0.0);
            for (int k = 4; k >= -4; --k) row.push_back(ulps_from(at, k));
            expect_row(search, columns, row, at, -at);
            if (HasFailure()) return;
        }
        for (const double s : {2147483646.0, -2147483646.0, -2147483645.0}) {
            double edge = 0;
            ASSERT_TRUE(position_scaling_to(s, edge));
            std::vector<double> row;
            for (int k = -600; k <= 600; k += 50) row.push_back(ulps_from(edge, k));
            expect_row(search, columns, row, 0.3, -edge);
            expect_row(search, columns, {0.1, 0.2, 0.3, 5.0, 5.1}, edge, edge);
            if (HasFailure()) return;
        }
    }
}

TEST(Worley, FindsWhatABruteForceScanOfThe27CubesFinds) {
    for (const auto& position : positions()) {
        for (const int n : {1, 2, 9}) expect_same(worley(position, n), brute_force::nearest(position, n), position);
        if (HasFailure()) return;
    }
}

// How many points the search finds in a cube, read off a search centred in
// it with room for every point of the 27 cubes: point m has the identifier
// next^(4m+1) of the cube's seed.
int points_found_in(long long cube_x, std::uint32_t seed) {
    const Result r = worley({(cube_x + 0.5) * kInverseScale, 0.5 * kInverseScale, 0.5 * kInverseScale}, kEveryPoint);
    int count = 0;
    while (count < 5 && entry_of(r, next_n(seed, 4 * count + 1)) >= 0) ++count;
    return count;
}

// The counts the search uses, one cube (x, 0, 0) for each top byte of the
// seed: the table as stated, entry by entry, its six zeros where they are
// stated, and 41 ones, 92 twos, 55 threes, 35 fours and 27 fives.
TEST(Worley, SearchUsesTheStatedPointCounts) {
    int counts[256];
    bool seen[256] = {};
    int left = 256;
    for (long long x = 0; left > 0 && x < 200000; ++x) {
        const std::uint32_t seed = seed_of(static_cast<std::uint32_t>(x), 0, 0);
        const int top = static_cast<int>(seed >> 24);
        if (seen[top]) continue;
        seen[top] = true;
        --left;
        counts[top] = points_found_in(x, seed);
    }
    ASSERT_EQ(left, 0) << "top bytes without a cube (x, 0, 0)";
    int histogram[6] = {};
    for (int top = 0; top < 256; ++top) {
        EXPECT_EQ(counts[top], brute_force::kPointCount[top]) << "points per cube for the top seed byte " << top;
        ++histogram[counts[top]];
    }
    EXPECT_EQ(std::vector<int>(histogram, histogram + 6), (std::vector<int>{6, 41, 92, 55, 35, 27}));
    for (const int zero : {12, 17, 60, 75, 92, 210}) EXPECT_EQ(counts[zero], 0) << zero;
}

// Without offsets, every count gives the distances and identifiers of the
// same search with them, and writes no offset.
TEST(Worley, NullOffsetsGiveTheSameDistancesAndIdentifiers) {
    const std::vector<std::array<double, 3>> list = positions();
    for (size_t i = 0; i < list.size(); i += 7) {
        for (const int n : {1, 2, 3, 9}) {
            const Result with = worley(list[i], n);
            double distances[9];
            std::uint32_t ids[9];
            cellular::Worley(list[i].data(), n, distances, nullptr, ids);
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(bits(distances[k]), bits(with.distances[k])) << "entry " << k << " of " << n;
                EXPECT_EQ(ids[k], with.ids[k]) << "entry " << k << " of " << n;
            }
        }
    }
}

TEST(Worley, OffsetLengthsAreDistances) {
    for (const auto& position : positions()) {
        const Result r = worley(position, 9);
        for (int k = 0; k < 9; ++k) {
            const auto& o = r.offsets[k];
            const double length = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
            EXPECT_NEAR(length, r.distances[k], 1e-12 * r.distances[k]) << k;
            if (k > 0) {
                EXPECT_LE(r.distances[k - 1], r.distances[k]);
            }
        }
    }
}

// With room for every point, the search keeps all of the 27 cubes' points,
// so a cube's points can be read off the result.
TEST(Worley, OriginCubeAndItsUpperXNeighbour) {
    const Result r = worley({0.0, 0.0, 0.0}, kEveryPoint);
    EXPECT_GE(entry_of(r, 586950981u), 0) << "the first point of cube (0, 0, 0), next(0)";
    const struct {
        int cube_x;
        std::uint32_t seed;
    } cubes[] = {{0, 0u}, {1, 702395077u}};  // seed top bytes 0 and 41, both counts 4
    for (const auto& c : cubes) {
        // Four points, identifiers next^1, next^5, next^9, next^13 of the seed.
        for (int m = 0; m < 4; ++m) {
            const std::uint32_t id = next_n(c.seed, 4 * m + 1);
            const int k = entry_of(r, id);
            ASSERT_GE(k, 0) << "cube " << c.cube_x << " point " << m;
            const double x = c.cube_x + fraction(next(id));
            EXPECT_EQ(r.offsets[k][0], (x - 0.0) * kInverseScale);
        }
        EXPECT_EQ(entry_of(r, next_n(c.seed, 17)), -1) << "a fifth point in cube " << c.cube_x;
    }
    // The nearest lies in cube (-1, -1, -1).
    for (int a = 0; a < 3; ++a) {
        EXPECT_LT(r.offsets[0][a], 0.0);
        EXPECT_GT(r.offsets[0][a], -kInverseScale);
    }
    // -0.0 is placed like 0.0.
    expect_same(worley({-0.0, -0.0, -0.0}, kEveryPoint), r, {-0.0, -0.0, -0.0});
}

// Scaled -1.0 lies in cube -2 with fraction 1.0, so the search covers cubes
// -3 to -1 on that axis, not -2 to 0.
TEST(Worley, NegativeWholeScaledCoordinateLiesInTheCubeBelow) {
    double x;
    ASSERT_TRUE(position_scaling_to(-1.0, x));
    const Result r = worley({x, 0.0, 0.0}, kEveryPoint);
    EXPECT_GE(entry_of(r, next(seed_of(static_cast<std::uint32_t>(-3), 0, 0))), 0);
    EXPECT_EQ(entry_of(r, next(seed_of(0, 0, 0))), -1);
    expect_same(worley({x, 0.0, 0.0}, 9), brute_force::nearest({x, 0.0, 0.0}, 9), {x, 0.0, 0.0});
}

// No cube can be formed for these: the axis is placed at scaled 0.0.
TEST(Worley, OutOfRangeCoordinatesArePlacedAtZero) {
    const double inf = std::numeric_limits<double>::infinity();
    double limit;
    ASSERT_TRUE(position_scaling_to(2147483647.0, limit));
    const double far[] = {inf, -inf, limit, -limit, 1e10, -1e300, std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(), 0x1p63, -0x1p64};
    testing_support::Samples samples(43);
    for (const double v : far) {
        for (int axis = 0; axis < 3; ++axis) {
            std::array<double, 3> p = {samples.coordinate(), samples.coordinate(), samples.coordinate()};
            std::array<double, 3> at_zero = p;
            p[axis] = v;
            at_zero[axis] = 0.0;
            for (const int n : {2, 9}) expect_same(worley(p, n), worley(at_zero, n), p);
        }
        const Result r = worley({v, v, v}, 2);
        expect_same(r, worley({0.0, 0.0, 0.0}, 2), {v, v, v});
    }
}

TEST(Worley, NanPositionGivesNanDistancesAndOffsets) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double v : {nan, -nan}) {
        for (int axis = 0; axis < 4; ++axis) {
            std::array<double, 3> p = {1.5, -2.25, 3.0};
            if (axis < 3) {
                p[axis] = v;
            } else {
                p = {v, v, v};
            }
            const Result r = worley(p, 9);
            for (int k = 0; k < 9; ++k) {
                EXPECT_TRUE(std::isnan(r.distances[k]));
                for (int a = 0; a < 3; ++a) EXPECT_TRUE(std::isnan(r.offsets[k][a]));
                EXPECT_EQ(r.ids[k], 0u);
            }
        }
    }
}

TEST(Worley, ACountBelowOneWritesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const int count : {0, -1, std::numeric_limits<int>::min()}) {
        for (const double x : {1.5, nan}) {
            const double p[3] = {x, -2.25, 3.0};
            double distances[2] = {-7.0, -7.0};
            double offsets[2][3] = {{-7.0, -7.0, -7.0}, {-7.0, -7.0, -7.0}};
            std::uint32_t ids[2] = {7u, 7u};
            cellular::Worley(p, count, distances, offsets, ids);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(distances[k], -7.0) << count;
                for (int a = 0; a < 3; ++a) EXPECT_EQ(offsets[k][a], -7.0) << count;
                EXPECT_EQ(ids[k], 7u) << count;
            }
        }
    }
}

}  // namespace
