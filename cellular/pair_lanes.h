#define TOG 4
// The body of the pair search, compiled once per instruction set by the
// source that includes it. Everything here has internal linkage, so each
// instruction set's copy stays its own.
//
// Every point of a cube has a squared distance at least the cube's threshold
// (the coordinate of a point in a neighbour across a face is at least as far
// from the position as that face, and rounding keeps that order: each face
// term is the rounded square of a difference that a point's offset cannot
// undercut, and sums and squares round monotonically), so a cube whose
// threshold is not below the bound changes nothing when it is visited: the one-cube-at-a-time search
// finds the two points of least squared distance among all 27 cubes, of equal
// ones the first in visiting order. This search gets the same two, visiting
// cubes in another order: first the eight cubes of the 2 x 2 x 2 block around
// the nearest corner, then those across a far face only where the second
// distance found so far reaches that face.
//
// The search goes in two steps. A filter measures every point of a set of
// cubes at once in single precision, a cube per lane and a point of each in
// each of five rounds (a lane whose cube has fewer points drops the rest),
// and keeps the three least, each carrying its point's name in its last
// bits. Its error is bounded, so only the points within a margin of its
// second least can be among the two nearest. Where its third least lies
// beyond that margin, the two it names are the two nearest; they are
// measured as the one-cube-at-a-time search measures them, in double
// precision, and ordered. Elsewhere every point within the margin is
// measured so, its squared distance carrying in its last eight bits its
// place among them, which lets minimum and maximum keep the three least and
// tells which won. Where the second nearest shares its eight bits' span
// with the nearest or the third (no mark could order them as the unmarked
// distances are), the search gives up and the caller makes the
// one-cube-at-a-time search.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "cellular/pair_search.h"
#include "cellular/worley_lattice.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace cellular {
namespace {

// Four lanes of doubles where the vector unit holds them, else two.
#if defined(__AVX2__)
constexpr int kLanes = 4;
#else
constexpr int kLanes = 2;
#endif
typedef double Doubles __attribute__((vector_size(8 * kLanes)));
typedef std::uint64_t Words __attribute__((vector_size(8 * kLanes)));
typedef std::int64_t Masks __attribute__((vector_size(8 * kLanes)));

#if defined(__AVX2__)
typedef __m256i Integers;
typedef __m256d Reals;
#elif defined(__SSE2__)
typedef __m128i Integers;
typedef __m128d Reals;
#endif

// a < b ? a : b and a < b ? b : a, which the minimum and maximum
// instructions are.
inline Doubles lesser(const Doubles& a, const Doubles& b) {
#if defined(__AVX2__)
    return (Doubles)_mm256_min_pd((Reals)a, (Reals)b);
#elif defined(__SSE2__)
    return (Doubles)_mm_min_pd((Reals)a, (Reals)b);
#else
    return a < b ? a : b;
#endif
}
inline Doubles greater(const Doubles& a, const Doubles& b) {
#if defined(__AVX2__)
    return (Doubles)_mm256_max_pd((Reals)b, (Reals)a);
#elif defined(__SSE2__)
    return (Doubles)_mm_max_pd((Reals)b, (Reals)a);
#else
    return a < b ? b : a;
#endif
}

// Every lane v. (Adding v to zeros would make -0.0 +0.0, and costs an
// addition.)
template <class V, class T>
inline V splat(T v) {
    V lanes;
    for (int lane = 0; lane < kLanes; ++lane) lanes[lane] = v;
    return lanes;
}

inline std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
inline double from_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// A squared distance marked with the name of its point in its last eight
// bits, which keeps distances apart and tells which point a least one is.
constexpr std::uint64_t kNameBits = 0xff;

inline Doubles marked(const Doubles& d2, const Words& name) {
#if defined(__AVX2__)
    return (Doubles)_mm256_blendv_epi8((Integers)d2, (Integers)name, _mm256_set1_epi64x(kNameBits));
#else
    return (Doubles)(((Words)d2 & ~kNameBits) | name);
#endif
}

// Per lane, the three least marked squared distances seen, least first.
struct Least {
    Doubles first = Doubles{} + __builtin_inf();
    Doubles second = first, third = first;

    void add(const Doubles& c) {
        const Doubles out1 = greater(first, c);
        first = lesser(first, c);
        const Doubles out2 = greater(second, out1);
        second = lesser(second, out1);
        third = lesser(third, out2);
    }
};

inline double lowest(Doubles v) {
#if defined(__AVX2__)
    v = lesser(v, __builtin_shufflevector(v, v, 2, 3, 0, 1));
    v = lesser(v, __builtin_shufflevector(v, v, 1, 0, 3, 2));
#else
    v = lesser(v, __builtin_shufflevector(v, v, 1, 0));
#endif
    return v[0];
}

// The least and the second least of all lanes: the second is the lesser of
// the second least of the lanes' least and the least of their second least.
struct Two {
    double first, second;
};
inline Two least_two(const Least& l) {
#if defined(__AVX2__)
    const Doubles f = l.first, p = __builtin_shufflevector(f, f, 2, 3, 0, 1);
    const Doubles lo = lesser(f, p), hi = greater(f, p);
    const Doubles lo2 = __builtin_shufflevector(lo, lo, 1, 0, 3, 2), hi2 = __builtin_shufflevector(hi, hi, 1, 0, 3, 2);
    const Doubles first = lesser(lo, lo2);
    const Doubles second = lesser(greater(lo, lo2), lesser(hi, hi2));
    return {first[0], lesser(second, Doubles{} + lowest(l.second))[0]};
#else
    const Doubles f = l.first, p = __builtin_shufflevector(f, f, 1, 0);
    return {lesser(f, p)[0], lesser(greater(f, p), Doubles{} + lowest(l.second))[0]};
#endif
}

// Bit k set where lane k holds true.
inline unsigned lanes_of(const Masks& m) {
#if defined(__AVX2__)
    return static_cast<unsigned>(_mm256_movemask_pd((Reals)m));
#elif defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_pd((Reals)m));
#else
    unsigned bits = 0;
    for (int lane = 0; lane < kLanes; ++lane) bits |= unsigned(m[lane] != 0) << lane;
    return bits;
#endif
}

// A set holds up to eight cubes. The filter takes them in lanes of 32 bits,
// eight to a vector with AVX2, else four, in parts of a vector each.
constexpr int kSetLanes = 8;
#if defined(__AVX2__)
constexpr int kFilterLanes = 8;
#else
constexpr int kFilterLanes = 4;
#endif
constexpr int kParts = kSetLanes / kFilterLanes;
typedef float Floats __attribute__((vector_size(4 * kFilterLanes)));
typedef std::uint32_t Words32 __attribute__((vector_size(4 * kFilterLanes)));
typedef std::int32_t Ints __attribute__((vector_size(4 * kFilterLanes)));

template <class V, class T>
inline void load_part(V& v, const T (&lanes)[kSetLanes], int part) {
    std::memcpy(&v, lanes + part * kFilterLanes, sizeof v);
}

// Bit k set where lane k holds true.
inline unsigned lanes_in(const Ints& m) {
#if defined(__AVX2__)
    return static_cast<unsigned>(_mm256_movemask_ps((__m256)m));
#elif defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_ps((__m128)m));
#else
    unsigned bits = 0;
    for (int lane = 0; lane < kFilterLanes; ++lane) bits |= unsigned(m[lane] != 0) << lane;
    return bits;
#endif
}

// a < b ? a : b and a < b ? b : a, lane by lane, which the minimum and
// maximum instructions are.
inline Floats lesser(const Floats& a, const Floats& b) {
#if defined(__AVX2__)
    return (Floats)_mm256_min_ps((__m256)a, (__m256)b);
#elif defined(__SSE2__)
    return (Floats)_mm_min_ps((__m128)a, (__m128)b);
#else
    return a < b ? a : b;
#endif
}
inline Floats greater(const Floats& a, const Floats& b) {
#if defined(__AVX2__)
    return (Floats)_mm256_max_ps((__m256)b, (__m256)a);
#elif defined(__SSE2__)
    return (Floats)_mm_max_ps((__m128)b, (__m128)a);
#else
    return a < b ? b : a;
#endif
}

// The generator's jumps to each point's location states, in every lane.
struct LaneJumps {
    std::uint32_t multiplier[kMaxPoints][3][kFilterLanes], increment[kMaxPoints][3][kFilterLanes];
};
constexpr LaneJumps lane_jumps() {
    LaneJumps t{};
    for (int m = 0; m < kMaxPoints; ++m) {
        for (int a = 0; a < 3; ++a) {
            for (int lane = 0; lane < kFilterLanes; ++lane) {
                t.multiplier[m][a][lane] = kPointJumps[m].location[a].multiplier;
                t.increment[m][a][lane] = kPointJumps[m].location[a].increment + 0x80000000u;
            }
        }
    }
    return t;
}
alignas(32) constexpr LaneJumps kLaneJumps = lane_jumps();

// The point counts of the lanes' cubes, by the top eight bits of their seeds.
inline Ints counts_of(const Words32& seed) {
#if defined(__AVX2__)
    return (Ints)_mm256_i32gather_epi32(Poisson_count, (__m256i)(seed >> 24), 4);
#else
    Ints counts;
    for (int lane = 0; lane < kFilterLanes; ++lane) counts[lane] = Poisson_count[seed[lane] >> 24];
    return counts;
#endif
}

// Cubes by their side of the central cube on each axis: the same, the side
// the position is nearer to, or the farther side. Which side is nearer gives
// the octant: bit a set where it is the upper one on axis a.
enum Side { kSame, kNear, kFar };
struct Pattern {
    Side side[3];
};

// The sets of cubes the search visits: the 2 x 2 x 2 block around the
// nearest corner, a 2 x 2 slab across each far face, and the seven cubes
// across two or three far faces.
constexpr int kSets = 5;
constexpr int kBlock = 0, kFirstSlab = 1, kAcrossTwo = 4;
constexpr int kSetCubes[kSets] = {8, 4, 4, 4, 7};
constexpr Pattern kSetPatterns[kSets][kSetLanes] = {
    {{{kSame, kSame, kSame}}, {{kNear, kSame, kSame}}, {{kSame, kNear, kSame}}, {{kSame, kSame, kNear}},
     {{kNear, kNear, kSame}}, {{kNear, kSame, kNear}}, {{kSame, kNear, kNear}}, {{kNear, kNear, kNear}}},
    {{{kFar, kSame, kSame}}, {{kFar, kNear, kSame}}, {{kFar, kSame, kNear}}, {{kFar, kNear, kNear}}},
    {{{kSame, kFar, kSame}}, {{kNear, kFar, kSame}}, {{kSame, kFar, kNear}}, {{kNear, kFar, kNear}}},
    {{{kSame, kSame, kFar}}, {{kNear, kSame, kFar}}, {{kSame, kNear, kFar}}, {{kNear, kNear, kFar}}},
    {{{kFar, kFar, kSame}}, {{kFar, kFar, kNear}}, {{kFar, kSame, kFar}}, {{kFar, kNear, kFar}},
     {{kSame, kFar, kFar}}, {{kNear, kFar, kFar}}, {{kFar, kFar, kFar}}},
};

// The filter's unit: 2^-32 of scaled space, in which a state is its
// fraction. The filter reads each state less 2^31, as a signed integer (its
// jump's increment carries the 2^31), and adds the 2^31 back with the cube's
// corner.
constexpr float kUnit = 4294967296.0f;
constexpr double kHalfUnits = 2147483648.0;

// A set's cubes in one octant, lane by lane: the seed's difference from the
// central cube's seed, whether the lane holds a cube, and the offsets from
// the central cube, also in units.
struct alignas(32) SetTable {
    std::uint32_t seed_step[kSetLanes];
    std::int32_t holds[kSetLanes];
    float offset_units[3][kSetLanes];
    std::int32_t offset[3][kSetLanes];
    alignas(32) double offset_lanes[kSetLanes][4];
};
struct SetTables {
    SetTable set[8][kSets];
};
constexpr int side_offset(Side side, int octant, int axis) {
    const int up = (octant >> axis) & 1 ? 1 : -1;
    return side == kNear ? up : side == kFar ? -up : 0;
}
constexpr SetTables set_tables() {
    SetTables t{};
    for (int octant = 0; octant < 8; ++octant) {
        for (int set = 0; set < kSets; ++set) {
            SetTable& e = t.set[octant][set];
            for (int lane = 0; lane < kSetCubes[set]; ++lane) {
                std::uint32_t step = 0;
                for (int a = 0; a < 3; ++a) {
                    const int offset = side_offset(kSetPatterns[set][lane].side[a], octant, a);
                    e.offset[a][lane] = offset;
                    e.offset_units[a][lane] = static_cast<float>(offset) * kUnit;
                    e.offset_lanes[lane][a] = offset;
                    step += static_cast<std::uint32_t>(offset) * kSeedMultipliers[a];
                }
                e.seed_step[lane] = step;
                e.holds[lane] = -1;
            }
        }
    }
    return t;
}
constexpr SetTables kSetTables = set_tables();

// The filter measures every point in single precision, in units. Each of
// its roundings (the state to 24 bits, the corner less the position, their
// sum) is within 2^9 units, and the search's own double precision, where the
// position is beyond 2^20, within 2^10; so each coordinate difference is
// within 2^12 units of the search's, and each squared distance (at most 2
// units of scaled space an axis) within 2^48 units squared. A squared
// distance also carries the name of its point in its last nine bits, which
// moves it by less than 2^-14 of itself: at most 2^-10 of scaled space
// squared for a second least, which lies within the 2 x 2 x 2 block. kMargin,
// 2^-9 of scaled space squared, is more than both together: every point
// within the margin of the filter's second least holds the two nearest, and
// every point as near as either.
constexpr float kMargin = 36028797018963968.0f;  // 2^55

// A point's name: its lane, index and set.
constexpr std::int32_t kMarkBits = 0x1ff;
constexpr int kIndexShift = 3, kSetShift = 6;
static_assert(kSetLanes <= 1 << kIndexShift && kMaxPoints <= 1 << (kSetShift - kIndexShift) &&
                  kSets <= (kMarkBits + 1) >> kSetShift,
              "every point has a name");
// Farther than any point, and finite, so that its mark leaves it a number.
constexpr float kNone = 3.0e38f;

// A position placed for the search, the squared distances the filter
// measured, by set and point index, and each lane's three least of them.
struct Search {
    alignas(32) double scaled[4];
    alignas(32) double cube[4];
    alignas(32) double cube_less_scaled[4];
    // Per axis, the far one of the squared distances to the two faces.
    alignas(32) double far[4];
    alignas(16) float cube_less_scaled_units[4];
    std::uint32_t seed;
    bool exact;
    const SetTable* sets;
    unsigned visited;
    Floats first, second, third;
    Floats measured[kSets][kMaxPoints][kParts];
};

// The search started from a position placed on its three axes.
inline void start_search(const AxisPlace (&p)[3], Search& s) {
    int octant = 0;
    for (int a = 0; a < 3; ++a) {
        s.far[a] = p[a].term[1 - p[a].up];
        octant |= p[a].up << a;
        s.scaled[a] = p[a].scaled;
        s.cube[a] = double(p[a].cube);
        s.cube_less_scaled[a] = s.cube[a] - s.scaled[a];
        s.cube_less_scaled_units[a] = static_cast<float>(s.cube_less_scaled[a] * double(kUnit) + kHalfUnits);
    }
    const int cube[3] = {p[0].cube, p[1].cube, p[2].cube};
    s.seed = cube_seed(cube);
    s.sets = kSetTables.set[octant];
    s.exact = p[0].exact && p[1].exact && p[2].exact;
}

// Every point of a set's cubes measured in single precision, named, and
// offered to the lanes' three least, for several searches at once, step by
// step, so that each step's work for one search has the others' beside it.
// A lane whose cube has fewer points measures points it then drops.
template <int N>
[[gnu::always_inline]] inline void filter_each(Search* const (&ss)[N], int set) {
    const Floats none = Floats{} + kNone;
    Ints lanes;
    for (int lane = 0; lane < kFilterLanes; ++lane) lanes[lane] = lane;
    // Read through a pointer the compiler cannot see into, so that the jumps
    // are operands in memory rather than made up lane by lane.
    const LaneJumps* jumps = &kLaneJumps;
    __asm__("" : "+r"(jumps));
#pragma GCC unroll 2
    for (int part = 0; part < kParts; ++part) {
        Words32 seed[N];
        Ints count[N];
        Floats corner[N][3];
        const Ints names = lanes + (part * kFilterLanes + (set << kSetShift));
#pragma GCC unroll 4
        for (int k = 0; k < N; ++k) {
            const Search& s = *ss[k];
            const SetTable& t = s.sets[set];
            load_part(seed[k], t.seed_step, part);
            seed[k] += s.seed;
            Ints holds;
            load_part(holds, t.holds, part);
            count[k] = holds & counts_of(seed[k]);
#pragma GCC unroll 3
            for (int a = 0; a < 3; ++a) {
                load_part(corner[k][a], t.offset_units[a], part);
                corner[k][a] += s.cube_less_scaled_units[a];
            }
        }
#pragma GCC unroll 5
        for (int m = 0; m < kMaxPoints; ++m) {
#pragma GCC unroll 4
            for (int k = 0; k < N; ++k) {
                Search& s = *ss[k];
                Floats d[3];
#pragma GCC unroll 3
                for (int a = 0; a < 3; ++a) {
                    Words32 multiplier, increment;
                    std::memcpy(&multiplier, jumps->multiplier[m][a], sizeof multiplier);
                    std::memcpy(&increment, jumps->increment[m][a], sizeof increment);
                    const Words32 state = seed[k] * multiplier + increment;
                    d[a] = __builtin_convertvector((Ints)state, Floats) + corner[k][a];
                }
                const Floats d2 = count[k] > m ? (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2] : none;
                const Floats named = (Floats)(((Ints)d2 & ~kMarkBits) | (names + (m << kIndexShift)));
                s.measured[set][m][part] = named;
                const Floats out1 = greater(s.first, named);
                s.first = lesser(s.first, named);
                const Floats out2 = greater(s.second, out1);
                s.second = lesser(s.second, out1);
                s.third = lesser(s.third, out2);
            }
        }
    }
    for (int k = 0; k < N; ++k) ss[k]->visited |= 1u << set;
}

[[gnu::always_inline]] inline void filter(Search& s, int set) {
    Search* const one[1] = {&s};
    filter_each(one, set);
}

// The searches a loop filters together: four with AVX2, whose registers
// hold them; one elsewhere.
#if defined(__AVX2__)
constexpr int kTogether = 4;
#else
constexpr int kTogether = 1;
#endif

[[gnu::always_inline]] inline void filter_blocks(Search (&searches)[kTogether]) {
    Search* all[kTogether];
    for (int k = 0; k < kTogether; ++k) all[k] = &searches[k];
    filter_each(all, kBlock);
}

// The three least the filter measured, from each lane's three least, halving
// the lanes: the k-th least of two sorted threes a and b is the least of a_k,
// b_k and max(a_i, b_j) over i + j = k.
struct Three {
    float first, second, third;
};
inline Three least_three(const Search& s) {
    Floats a1 = s.first, a2 = s.second, a3 = s.third;
    const auto merge = [&](const Floats& b1, const Floats& b2, const Floats& b3) {
        const Floats c3 = lesser(lesser(a3, b3), lesser(greater(a1, b2), greater(a2, b1)));
        const Floats c2 = lesser(lesser(a2, b2), greater(a1, b1));
        a1 = lesser(a1, b1);
        a2 = c2;
        a3 = c3;
    };
#define CELLULAR_HALVES(...)                                                                              \
    merge(__builtin_shufflevector(a1, a1, __VA_ARGS__), __builtin_shufflevector(a2, a2, __VA_ARGS__), \
          __builtin_shufflevector(a3, a3, __VA_ARGS__))
#if defined(__AVX2__)
    CELLULAR_HALVES(4, 5, 6, 7, 0, 1, 2, 3);
    CELLULAR_HALVES(2, 3, 0, 1, 6, 7, 4, 5);
    CELLULAR_HALVES(1, 0, 3, 2, 5, 4, 7, 6);
#else
    CELLULAR_HALVES(2, 3, 0, 1);
    CELLULAR_HALVES(1, 0, 3, 2);
#endif
#undef CELLULAR_HALVES
    return {a1[0], a2[0], a3[0]};
}

// Whether a cube across one far face (bits 0 to 2, by axis) or across two
// (bit 3) may hold a point within the bound.
inline unsigned across_faces(const Search& s, double bound) {
#if defined(__AVX2__)
    const __m256d far = _mm256_load_pd(s.far), b = _mm256_set1_pd(bound);
    // x + y, y + z and z + x: each sum is the scalar one, as addition
    // commutes.
    const __m256d two = _mm256_add_pd(far, _mm256_permute4x64_pd(far, 0xc9));
    const unsigned one = static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(far, b, _CMP_LE_OQ))) & 7;
    const unsigned both = static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(two, b, _CMP_LE_OQ))) & 7;
    return one | unsigned(both != 0) << 3;
#else
    const double* far = s.far;
    const bool across_two = far[0] + far[1] <= bound || far[0] + far[2] <= bound || far[1] + far[2] <= bound;
    return unsigned(far[0] <= bound) | unsigned(far[1] <= bound) << 1 | unsigned(far[2] <= bound) << 2 |
           unsigned(across_two) << 3;
#endif
}

// A point the filter kept, measured as the one-cube-at-a-time search
// measures it. A point's offset on an axis is (corner + fraction) - position;
// where the corner is nearer zero than 2^20 the sum is exact (the fraction
// has 33 bits below the point), and where the position is 0 or at least 1 in
// magnitude so are cube - position and corner - position = (cube - position)
// + offset (multiples of the position's last place, at most 2 in magnitude),
// so fraction + (corner - position) rounds the same exact value once and
// gives the same bits.
struct Kept {
    double d2;
    int set, lane, m;
};
#if defined(__AVX2__)
// The jumps to point m's three location states, lane by lane, and the
// offsets of a set's cubes as doubles, for measuring a point's three axes in
// lanes.
struct AxisJumps {
    std::uint32_t multiplier[kMaxPoints][4], increment[kMaxPoints][4];
};
constexpr AxisJumps axis_jumps() {
    AxisJumps t{};
    for (int m = 0; m < kMaxPoints; ++m) {
        for (int a = 0; a < 3; ++a) {
            t.multiplier[m][a] = kPointJumps[m].location[a].multiplier;
            t.increment[m][a] = kPointJumps[m].location[a].increment;
        }
    }
    return t;
}
alignas(16) constexpr AxisJumps kAxisJumps = axis_jumps();

// A state in the low 32 bits of the mantissa of 2^20 reads as 2^20 + state *
// 2^-32; less 2^20 - 2^-33 that is (state + 0.5) / 2^32, exactly, as every
// step is exact: the fraction itself.
constexpr std::int64_t kFractionExponent = 0x4130000000000000;
constexpr double kFractionBias = 1048576.0 - 0x1p-33;
#endif

inline double measure(const Search& s, int set, int lane, int m) {
    const SetTable& t = s.sets[set];
    const std::uint32_t seed = s.seed + t.seed_step[lane];
#if defined(__AVX2__)
    const __m128i states = _mm_add_epi32(
        _mm_mullo_epi32(_mm_set1_epi32(static_cast<int>(seed)),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(kAxisJumps.multiplier[m]))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(kAxisJumps.increment[m])));
    const __m256d f = _mm256_sub_pd(
        _mm256_castsi256_pd(_mm256_or_si256(_mm256_cvtepu32_epi64(states), _mm256_set1_epi64x(kFractionExponent))),
        _mm256_set1_pd(kFractionBias));
    const __m256d offset = _mm256_load_pd(t.offset_lanes[lane]);
    const __m256d d =
        s.exact ? _mm256_add_pd(f, _mm256_add_pd(_mm256_load_pd(s.cube_less_scaled), offset))
                : _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(_mm256_load_pd(s.cube), offset), f), _mm256_load_pd(s.scaled));
    const __m256d squares = _mm256_mul_pd(d, d);
    const __m128d xy = _mm256_castpd256_pd128(squares);
    return (_mm_cvtsd_f64(xy) + _mm_cvtsd_f64(_mm_unpackhi_pd(xy, xy))) + _mm_cvtsd_f64(_mm256_extractf128_pd(squares, 1));
#else
    double d[3];
    for (int a = 0; a < 3; ++a) {
        const double f = fraction(after(kPointJumps[m].location[a], seed));
        const double offset = t.offset[a][lane];
        d[a] = s.exact ? f + (s.cube_less_scaled[a] + offset) : ((s.cube[a] + offset) + f) - s.scaled[a];
    }
    return (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
#endif
}

inline PairFound found_of(const Search& s, const Kept& k) {
    const SetTable& t = s.sets[k.set];
    PairFound f;
    f.d2 = k.d2;
    f.id = after(kPointJumps[k.m].id, s.seed + t.seed_step[k.lane]);
    for (int a = 0; a < 3; ++a) f.point.offset[a] = t.offset[a][k.lane];
    f.point.index = k.m;
    return f;
}

// A squared distance without its last eight bits: two within one span are
// too near for marks to order.
inline std::uint64_t span_of(double d2) { return bits_of(d2) >> 8; }

// The most points the choice measures; where the filter keeps more, the
// caller makes the one-cube-at-a-time search.
constexpr int kMostKept = 16;

// The two nearest among the points the filter kept. Each squared distance
// carries in its last eight bits the point's place among the kept, which
// lets minimum and maximum keep the three least and tells which won. False
// where the second shares its eight bits' span with the first or the third,
// which the marks could not order as the unmarked distances are.
inline bool choose(const Search& s, float second_least, PairFound found[2]) {
    const float keep = second_least + 2 * kMargin;
    Kept kept[kMostKept];
    int n = 0;
    double first = __builtin_inf(), second = first, third = first;
    for (unsigned sets = s.visited; sets; sets &= sets - 1) {
        const int set = __builtin_ctz(sets);
        std::uint64_t points = 0;
#pragma GCC unroll 5
        for (int m = 0; m < kMaxPoints; ++m) {
#pragma GCC unroll 2
            for (int part = 0; part < kParts; ++part) {
                points |= std::uint64_t(lanes_in(s.measured[set][m][part] <= keep)) << (kSetLanes * m + kFilterLanes * part);
            }
        }
        for (; points; points &= points - 1, ++n) {
            if (n == kMostKept) return false;
            const int point = __builtin_ctzll(points), lane = point % kSetLanes, m = point / kSetLanes;
            kept[n] = {measure(s, set, lane, m), set, lane, m};
            const double c = from_bits((bits_of(kept[n].d2) & ~kNameBits) | std::uint64_t(n));
            const double out1 = c < first ? first : c;
            first = c < first ? c : first;
            const double out2 = out1 < second ? second : out1;
            second = out1 < second ? out1 : second;
            third = out2 < third ? out2 : third;
        }
    }
    const std::uint64_t second_span = span_of(second);
    if (span_of(first) == second_span || span_of(third) == second_span) return false;
    found[0] = found_of(s, kept[bits_of(first) & kNameBits]);
    found[1] = found_of(s, kept[bits_of(second) & kNameBits]);
    return true;
}

// Nothing measured yet.
inline void clear(Search& s) {
    s.first = s.second = s.third = Floats{} + kNone;
    s.visited = 0;
}

[[gnu::always_inline]] inline void begin_search(Search& s) {
    clear(s);
    filter(s, kBlock);
}

// A point the filter named.
inline Kept named(const Search& s, float d2) {
    std::int32_t name;
    std::memcpy(&name, &d2, sizeof name);
    const int lane = name & (kSetLanes - 1), m = (name >> kIndexShift) & ((1 << (kSetShift - kIndexShift)) - 1);
    const int set = (name & kMarkBits) >> kSetShift;
    return {measure(s, set, lane, m), set, lane, m};
}

// The slabs and the cubes across two far faces that a point within the
// filter's second least and the margin may lie in, then the choice.
[[gnu::always_inline]] inline bool end_search(Search& s, PairFound found[2]) {
    const double bound = (double(least_three(s).second) + double(kMargin)) * 0x1p-64;
    const unsigned across = across_faces(s, bound);
    if (across) {
        for (int a = 0; a < 3; ++a) {
            if (across >> a & 1) filter(s, kFirstSlab + a);
        }
        if (across >> 3) filter(s, kAcrossTwo);
    }
    const Three three = least_three(s);
    // Where the third lies beyond the margin, the two the filter named are
    // the two nearest, and no other point is as near; else every point
    // within the margin is measured.
    if (!(three.third <= three.second + 2 * kMargin)) {
        Kept a = named(s, three.first), b = named(s, three.second);
        if (b.d2 < a.d2) std::swap(a, b);
        if (span_of(a.d2) == span_of(b.d2)) return false;
        found[0] = found_of(s, a);
        found[1] = found_of(s, b);
        return true;
    }
    return choose(s, three.second, found);
}

[[gnu::always_inline]] inline bool search_started(Search& s, PairFound found[2]) {
    begin_search(s);
    return end_search(s, found);
}

[[gnu::always_inline]] inline bool search_placed(const AxisPlace (&p)[3], PairFound found[2]) {
    Search s;
    start_search(p, s);
    return search_started(s, found);
}

[[gnu::always_inline]] inline bool search_pair(const Placed& at, PairFound found[2]) {
    const AxisPlace p[3] = {place_on_axis(at.scaled[0], at.cube[0]), place_on_axis(at.scaled[1], at.cube[1]),
                            place_on_axis(at.scaled[2], at.cube[2])};
    return search_placed(p, found);
}

// F1 and F2 of the pair found, and its identifiers.
inline TwoDistances distances_of(const PairFound found[2], std::uint32_t point_ids[2]) {
    TwoDistances two;
    for (int k = 0; k < 2; ++k) {
        two.distance[k] = std::sqrt(found[k].d2) * kInverseScale;
        point_ids[k] = found[k].id;
    }
    return two;
}

// The search started at position (x, y, z), where every coordinate has a cube
// with 32-bit neighbours; false, leaving s unset, elsewhere. With AVX2 the
// three axes are placed together in lanes, by the operations place_on_axis
// makes.
inline bool start_at(double x, double y, double z, Search& s) {
#if defined(__AVX2__)
    const __m256d scaled = _mm256_mul_pd(_mm256_setr_pd(x, y, z, 0.0), _mm256_set1_pd(kScale));
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), scaled);
    if ((_mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(kScaledLimit), _CMP_LT_OQ)) & 7) != 7) {
        return false;
    }
    // Truncated toward zero, less one below zero.
    const __m256d below = _mm256_and_pd(_mm256_cmp_pd(scaled, _mm256_setzero_pd(), _CMP_LT_OQ), _mm256_set1_pd(1.0));
    const __m128i cube = _mm_sub_epi32(_mm256_cvttpd_epi32(scaled), _mm256_cvttpd_epi32(below));
    const __m256d corner = _mm256_cvtepi32_pd(cube);
    const __m256d f = _mm256_sub_pd(scaled, corner);
    const __m256d g = _mm256_sub_pd(_mm256_set1_pd(1.0), f);
    const __m256d up = _mm256_cmp_pd(f, _mm256_set1_pd(0.5), _CMP_GE_OQ);
    // The far face is the lower one where the position lies in the upper half.
    _mm256_store_pd(s.far, _mm256_blendv_pd(_mm256_mul_pd(g, g), _mm256_mul_pd(f, f), up));
    const __m256d whole = _mm256_and_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(1.0), _CMP_GE_OQ),
                                        _mm256_cmp_pd(magnitude, _mm256_set1_pd(1048572.0), _CMP_LT_OQ));
    const int exact =
        _mm256_movemask_pd(_mm256_or_pd(whole, _mm256_cmp_pd(magnitude, _mm256_setzero_pd(), _CMP_EQ_OQ)));
    s.exact = (exact & 7) == 7;
    const __m256d cube_less_scaled = _mm256_sub_pd(corner, scaled);
    _mm256_store_pd(s.scaled, scaled);
    _mm256_store_pd(s.cube, corner);
    _mm256_store_pd(s.cube_less_scaled, cube_less_scaled);
    _mm_store_ps(s.cube_less_scaled_units,
                 _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(cube_less_scaled, _mm256_set1_pd(double(kUnit))),
                                               _mm256_set1_pd(kHalfUnits))));
    // The seed: the three products summed, in 32-bit lanes, modulo 2^32.
    __m128i seed = _mm_mullo_epi32(cube, _mm_setr_epi32(int(kSeedMultipliers[0]), int(kSeedMultipliers[1]),
                                                        int(kSeedMultipliers[2]), 0));
    seed = _mm_add_epi32(seed, _mm_shuffle_epi32(seed, 0x4e));
    seed = _mm_add_epi32(seed, _mm_shuffle_epi32(seed, 0xb1));
    s.seed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(seed));
    s.sets = kSetTables.set[_mm256_movemask_pd(up) & 7];
    return true;
#else
    const double scaled[3] = {x * kScale, y * kScale, z * kScale};
    bool inside = true;
    for (int a = 0; a < 3; ++a) inside &= (scaled[a] < kScaledLimit) & (scaled[a] > -kScaledLimit);
    if (!inside) return false;
    AxisPlace p[3];
    for (int a = 0; a < 3; ++a) p[a] = place_on_axis(scaled[a], cube_of(scaled[a]));
    start_search(p, s);
    return true;
#endif
}

inline TwoDistances nearest_two_in_lanes(double x, double y, double z, std::uint32_t point_ids[2]) {
    Search s;
    PairFound found[2];
    if (!(start_at(x, y, z, s) && search_started(s, found))) return nearest_two_in_order(x, y, z, point_ids);
    return distances_of(found, point_ids);
}

// Each position begun before the one before it ends, so that the filter of
// one overlaps the choice of the other, which waits on each step before.
#if defined(__AVX2__)
// Positions four at a time, their blocks filtered together step by step, so
// that each step's work for one position has the others' beside it.
inline void search_each(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                        std::uint32_t* id) {
    enum Way { kBegun, kInOrder, kNotFinite };
    for (std::size_t i = 0; i < n; i += kTogether) {
        const int count = n - i < kTogether ? static_cast<int>(n - i) : kTogether;
        Search searches[kTogether];
        Way ways[kTogether];
        int begun = 0;
        for (int k = 0; k < count; ++k) {
            const std::size_t j = i + k;
            Search& s = searches[k];
            if (!(std::isfinite(x[j]) && std::isfinite(y[j]) && std::isfinite(z[j]))) {
                ways[k] = kNotFinite;
            } else if (start_at(x[j], y[j], z[j], s)) {
                clear(s);
                ways[k] = kBegun;
                ++begun;
            } else {
                ways[k] = kInOrder;
            }
        }
        if (begun == kTogether) {
            filter_blocks(searches);
        } else {
            for (int k = 0; k < count; ++k) {
                if (ways[k] == kBegun) filter(searches[k], kBlock);
            }
        }
        for (int k = 0; k < count; ++k) {
            const std::size_t j = i + k;
            std::uint32_t ids[2] = {0, 0};
            TwoDistances two;
            PairFound found[2];
            if (ways[k] == kNotFinite) {
                two.distance[0] = two.distance[1] = std::numeric_limits<double>::quiet_NaN();
            } else if (ways[k] == kBegun && end_search(searches[k], found)) {
                two = distances_of(found, ids);
            } else {
                two = nearest_two_in_order(x[j], y[j], z[j], ids);
            }
            f1[j] = two.distance[0];
            if (f2) f2[j] = two.distance[1];
            if (id) id[j] = ids[0];
        }
    }
}
#else
// Each position begun before the one before it ends, so that the filter of
// one overlaps the choice of the other, which waits on each step before.
inline void search_each(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                        std::uint32_t* id) {
    enum Way { kBegun, kInOrder, kNotFinite };
    Search searches[2];
    Way ways[2] = {kNotFinite, kNotFinite};
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n) {
            Search& s = searches[i & 1];
            Way& way = ways[i & 1];
            if (!(std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i]))) {
                way = kNotFinite;
            } else if (start_at(x[i], y[i], z[i], s)) {
                begin_search(s);
                way = kBegun;
            } else {
                way = kInOrder;
            }
        }
        if (i == 0) continue;
        const std::size_t j = i - 1;
        Search& s = searches[j & 1];
        const Way way = ways[j & 1];
        std::uint32_t ids[2] = {0, 0};
        TwoDistances two;
        PairFound found[2];
        if (way == kNotFinite) {
            two.distance[0] = two.distance[1] = std::numeric_limits<double>::quiet_NaN();
        } else if (way == kBegun && end_search(s, found)) {
            two = distances_of(found, ids);
        } else {
            two = nearest_two_in_order(x[j], y[j], z[j], ids);
        }
        f1[j] = two.distance[0];
        if (f2) f2[j] = two.distance[1];
        if (id) id[j] = ids[0];
    }
}
#endif

}  // namespace
}  // namespace cellular
