// The body of the pair search, compiled once per instruction set by the
// source that includes it. Everything here has internal linkage, so each
// instruction set's copy stays its own.
//
// Every point of a cube has a squared distance at least the cube's threshold
// (the coordinate of a point in a neighbour across a face is at least as far
// from the position as that face), so a cube whose threshold is not below the
// bound changes nothing when it is visited: the one-cube-at-a-time search
// finds the two points of least squared distance among all 27 cubes, of equal
// ones the first in visiting order. This search gets the same two, visiting
// cubes in another order: first the eight cubes of the 2 x 2 x 2 block around
// the nearest corner, then only the cubes whose threshold does not exceed the
// second distance found in the block.
//
// Each lane holds one cube; each of five rounds measures one point of every
// lane's cube (the lanes whose cube has fewer points measure a point that is
// then dropped). A squared distance carries in its last eight bits the name of
// its point, which keeps distances apart, lets minimum and maximum keep each
// lane's three least, and tells at the end which points won; the identifier
// and offsets are computed only for those two. Where the two least marked
// distances might not order as the unmarked ones would (another candidate
// shares the last eight bits' span of one of them), the search gives up and
// the caller makes the one-cube-at-a-time search.
#pragma once

#include <cstdint>
#include <cstring>

#include "cellular/pair_search.h"
#include "cellular/points.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace cellular {
namespace {

constexpr int kLanes = 4;
typedef double Doubles __attribute__((vector_size(8 * kLanes)));
typedef std::uint64_t Words __attribute__((vector_size(8 * kLanes)));
typedef std::int64_t Masks __attribute__((vector_size(8 * kLanes)));
typedef std::uint64_t Words2 __attribute__((vector_size(16)));

// The low 32 bits of each lane times a 32-bit multiplier, as 64 bits: the low
// 32 bits of the result are the generator's product.
inline Words times(const Words& v, std::uint32_t multiplier) {
#if defined(__AVX2__)
    return (Words)_mm256_mul_epu32((__m256i)v, _mm256_set1_epi64x(multiplier));
#elif defined(__SSE2__)
    const __m128i m = _mm_set1_epi64x(multiplier);
    const Words2 low = (Words2)_mm_mul_epu32((__m128i)__builtin_shufflevector(v, v, 0, 1), m);
    const Words2 high = (Words2)_mm_mul_epu32((__m128i)__builtin_shufflevector(v, v, 2, 3), m);
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
#else
    return (v & 0xffffffffu) * multiplier;
#endif
}

// A state in the low 32 bits of the mantissa of 2^20 reads as 2^20 + state *
// 2^-32; less 2^20 - 2^-33 that is (state + 0.5) / 2^32, exactly, as every
// step is exact.
constexpr std::uint64_t kFractionExponent = 0x4130000000000000u;
constexpr double kFractionBias = 1048576.0 - 0x1p-33;

inline Doubles fractions(const Words& seed, Jump j) {
    const Words state = times(seed, j.multiplier) + j.increment;
    return (Doubles)((state & 0xffffffffu) | kFractionExponent) - kFractionBias;
}

// a < b ? a : b and a < b ? b : a, which the minimum and maximum
// instructions are.
inline Doubles lesser(const Doubles& a, const Doubles& b) {
#if defined(__AVX2__)
    return (Doubles)_mm256_min_pd((__m256d)a, (__m256d)b);
#elif defined(__SSE2__)
    typedef double Pair __attribute__((vector_size(16)));
    const Pair low = (Pair)_mm_min_pd((__m128d)__builtin_shufflevector(a, a, 0, 1), (__m128d)__builtin_shufflevector(b, b, 0, 1));
    const Pair high = (Pair)_mm_min_pd((__m128d)__builtin_shufflevector(a, a, 2, 3), (__m128d)__builtin_shufflevector(b, b, 2, 3));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
#else
    return a < b ? a : b;
#endif
}
inline Doubles greater(const Doubles& a, const Doubles& b) {
#if defined(__AVX2__)
    return (Doubles)_mm256_max_pd((__m256d)b, (__m256d)a);
#elif defined(__SSE2__)
    typedef double Pair __attribute__((vector_size(16)));
    const Pair low = (Pair)_mm_max_pd((__m128d)__builtin_shufflevector(b, b, 0, 1), (__m128d)__builtin_shufflevector(a, a, 0, 1));
    const Pair high = (Pair)_mm_max_pd((__m128d)__builtin_shufflevector(b, b, 2, 3), (__m128d)__builtin_shufflevector(a, a, 2, 3));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
#else
    return a < b ? b : a;
#endif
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

// The name a squared distance carries in its last eight bits: the cube's
// offset from the central cube in base 3, times five, plus the point's index.
constexpr std::uint64_t kNameBits = 0xff;
inline PointRef named(std::uint64_t name) {
    const int cube = static_cast<int>(name) / 5;
    return {{cube / 9 - 1, cube / 3 % 3 - 1, cube % 3 - 1}, static_cast<int>(name) % 5};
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
    v = lesser(v, __builtin_shufflevector(v, v, 2, 3, 0, 1));
    v = lesser(v, __builtin_shufflevector(v, v, 1, 0, 3, 2));
    return v[0];
}

// The least and the second least of all lanes.
struct Two {
    double first, second;
};
inline Two least_two(const Least& l) {
    const double first = lowest(l.first);
    return {first, lowest(l.first == first ? l.second : l.first)};
}

// Cubes by their side of the central cube on each axis: the same, the side
// the position is nearer to, or the farther side. The side that is nearer
// gives the octant: bit a set where it is the upper one on axis a.
enum Side { kSame, kNear, kFar };
struct Pattern {
    Side side[3];
};

// The groups of four cubes: the 2 x 2 x 2 block around the nearest corner; a
// 2 x 2 slab across each far face; the seven cubes across two or three far
// faces, with one lane empty.
constexpr int kGroups = 7;
constexpr int kBlockGroups = 2;
constexpr int kSlab = 2;  // the first slab group, for x, then y and z
constexpr int kAcrossTwo = 5;
constexpr Pattern kEmpty = {{kSame, kSame, kSame}};
constexpr Pattern kPatterns[kGroups][kLanes] = {
    {{{kSame, kSame, kSame}}, {{kNear, kSame, kSame}}, {{kSame, kNear, kSame}}, {{kSame, kSame, kNear}}},
    {{{kNear, kNear, kSame}}, {{kNear, kSame, kNear}}, {{kSame, kNear, kNear}}, {{kNear, kNear, kNear}}},
    {{{kFar, kSame, kSame}}, {{kFar, kNear, kSame}}, {{kFar, kSame, kNear}}, {{kFar, kNear, kNear}}},
    {{{kSame, kFar, kSame}}, {{kNear, kFar, kSame}}, {{kSame, kFar, kNear}}, {{kNear, kFar, kNear}}},
    {{{kSame, kSame, kFar}}, {{kNear, kSame, kFar}}, {{kSame, kNear, kFar}}, {{kNear, kNear, kFar}}},
    {{{kFar, kFar, kSame}}, {{kFar, kFar, kNear}}, {{kFar, kSame, kFar}}, {{kFar, kNear, kFar}}},
    {{{kSame, kFar, kFar}}, {{kNear, kFar, kFar}}, {{kFar, kFar, kFar}}, kEmpty},
};

// A group's cubes in one octant, lane by lane: the offsets from the central
// cube, the seed's difference from the central cube's seed, the name, and
// whether the lane holds a cube.
struct GroupTable {
    double offset[3][kLanes];
    std::uint64_t seed_step[kLanes];
    std::uint64_t name[kLanes];
    std::int64_t holds[kLanes];
};
struct OctantTables {
    GroupTable group[8][kGroups];
};
constexpr std::uint32_t kHashMultipliers[3] = {702395077u, 915488749u, 2120969693u};
constexpr OctantTables octant_tables() {
    OctantTables t{};
    for (int octant = 0; octant < 8; ++octant) {
        for (int g = 0; g < kGroups; ++g) {
            for (int lane = 0; lane < kLanes; ++lane) {
                GroupTable& e = t.group[octant][g];
                const bool holds = !(g == kGroups - 1 && lane == kLanes - 1);
                int offset[3] = {};
                std::uint32_t step = 0;
                for (int a = 0; a < 3; ++a) {
                    const int up = (octant >> a) & 1 ? 1 : -1;
                    const Side side = kPatterns[g][lane].side[a];
                    offset[a] = side == kNear ? up : side == kFar ? -up : 0;
                    e.offset[a][lane] = offset[a];
                    step += static_cast<std::uint32_t>(offset[a]) * kHashMultipliers[a];
                }
                e.seed_step[lane] = step;
                e.name[lane] = 5 * ((offset[0] + 1) * 9 + (offset[1] + 1) * 3 + (offset[2] + 1));
                e.holds[lane] = holds ? -1 : 0;
            }
        }
    }
    return t;
}
constexpr OctantTables kOctantTables = octant_tables();

template <class V, class T>
inline V load(const T (&lanes)[kLanes]) {
    V v;
    std::memcpy(&v, lanes, sizeof v);
    return v;
}

// The counts of the lanes' cubes, by the top eight bits of their seeds.
inline Doubles counts_of(const Words& seed) {
#if defined(__AVX2__)
    const __m128i counts = _mm256_i64gather_epi32(Poisson_count, (__m256i)(seed >> 24), 4);
    return (Doubles)_mm256_cvtepi32_pd(counts);
#else
    return Doubles{double(Poisson_count[seed[0] >> 24]), double(Poisson_count[seed[1] >> 24]),
                   double(Poisson_count[seed[2] >> 24]), double(Poisson_count[seed[3] >> 24])};
#endif
}

// The position as every group sees it.
struct Around {
    Doubles scaled[3];
    Doubles cube[3];
    Words seed;
    const GroupTable* groups;
};

// Every point of a group's four cubes, offered to the least.
inline void add_group(const Around& at, const GroupTable& t, Least& least) {
    Doubles corner[3];
    for (int a = 0; a < 3; ++a) corner[a] = at.cube[a] + load<Doubles>(t.offset[a]);
    const Words seed = (at.seed + load<Words>(t.seed_step)) & 0xffffffffu;
    const Doubles count = (Doubles)(load<Masks>(t.holds) & (Masks)counts_of(seed));
    const Words name = load<Words>(t.name);
#pragma GCC unroll 5
    for (int m = 0; m < kMaxPoints; ++m) {
        const PointJumps& j = kPointJumps[m];
        const Doubles x = (corner[0] + fractions(seed, j.location[0])) - at.scaled[0];
        const Doubles y = (corner[1] + fractions(seed, j.location[1])) - at.scaled[1];
        const Doubles z = (corner[2] + fractions(seed, j.location[2])) - at.scaled[2];
        const Doubles d2 = (x * x + y * y) + z * z;
        const Doubles marked = (Doubles)(((Words)d2 & ~kNameBits) | (name + std::uint64_t(m)));
        least.add(Doubles{} + m < count ? marked : Doubles{} + __builtin_inf());
    }
}

bool search_pair(const Placed& p, PointRef found[2]) {
    // Per axis, the squared distances to the lower and the upper face, and
    // the far one of the two.
    double term[3][2], far[3];
    int octant = 0;
    Around at;
    for (int a = 0; a < 3; ++a) {
        const double f = p.scaled[a] - p.cube[a];
        term[a][0] = f * f;
        term[a][1] = (1.0 - f) * (1.0 - f);
        const int up = f >= 0.5;
        far[a] = term[a][1 - up];
        octant |= up << a;
        at.scaled[a] = Doubles{} + p.scaled[a];
        at.cube[a] = Doubles{} + double(p.cube[a]);
    }
    at.seed = Words{} + cube_seed(static_cast<std::uint32_t>(p.cube[0]), static_cast<std::uint32_t>(p.cube[1]),
                                  static_cast<std::uint32_t>(p.cube[2]));
    at.groups = kOctantTables.group[octant];

    Least least;
    for (int g = 0; g < kBlockGroups; ++g) add_group(at, at.groups[g], least);

    // No unmarked distance of the block's two least exceeds the top of the
    // second's eight-bit span. A cube across a far face lies at least that
    // face's term away, one across two far faces at least their sum.
    const double bound = from_bits(bits_of(least_two(least).second) | kNameBits);
    for (int a = 0; a < 3; ++a) {
        if (far[a] <= bound) add_group(at, at.groups[kSlab + a], least);
    }
    if (far[0] + far[1] <= bound || far[0] + far[2] <= bound || far[1] + far[2] <= bound) {
        add_group(at, at.groups[kAcrossTwo], least);
        add_group(at, at.groups[kAcrossTwo + 1], least);
    }

    const Two two = least_two(least);
    const std::uint64_t first = bits_of(two.first), second = bits_of(two.second);
    if ((first & ~kNameBits) == (second & ~kNameBits)) return false;
    const Doubles limit = Doubles{} + from_bits((second | kNameBits) + 1);
    const Masks below = (least.first < limit) + (least.second < limit) + (least.third < limit);
    if (below[0] + below[1] + below[2] + below[3] != -2) return false;
    found[0] = named(first & kNameBits);
    found[1] = named(second & kNameBits);
    return true;
}

}  // namespace
}  // namespace cellular
