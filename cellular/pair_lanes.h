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
// Each lane holds one cube; each of five rounds measures one point of every
// lane's cube (a lane whose cube has fewer points measures one that is then
// dropped). A squared distance carries in its last eight bits the name of its
// point, which keeps distances apart, lets minimum and maximum keep each
// lane's three least, and tells at the end which points won; the unmarked
// distances are kept aside to be read back for those two. Where the two least
// marked distances might not order as the unmarked ones would (another
// candidate shares the eight bits' span of one of them), the search gives up
// and the caller makes the one-cube-at-a-time search.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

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

// The low 32 bits of each lane times a 32-bit multiplier: the low 32 bits of
// the result are the generator's product.
inline Words times(const Words& v, std::uint32_t multiplier) {
#if defined(__AVX2__)
    return (Words)_mm256_mul_epu32((Integers)v, _mm256_set1_epi64x(multiplier));
#elif defined(__SSE2__)
    return (Words)_mm_mul_epu32((Integers)v, _mm_set1_epi64x(multiplier));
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
#if defined(__AVX2__)
    const Words raw = (Words)_mm256_blend_epi32((Integers)state, _mm256_set1_epi64x(kFractionExponent), 0xaa);
#else
    const Words raw = (state & 0xffffffffu) | kFractionExponent;
#endif
    return (Doubles)raw - kFractionBias;
}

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

// The name of a point: its cube's place in the search, times five, plus its
// index in the cube.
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

// Cubes by their side of the central cube on each axis: the same, the side
// the position is nearer to, or the farther side. Which side is nearer gives
// the octant: bit a set where it is the upper one on axis a.
enum Side { kSame, kNear, kFar };
struct Pattern {
    Side side[3];
};

// The places of the search, in groups of a lane's width: the 2 x 2 x 2 block
// around the nearest corner; a 2 x 2 slab across each far face; the seven
// cubes across two or three far faces, and one place that holds no cube.
constexpr int kPlaces = 28;
constexpr int kGroups = kPlaces / kLanes;
constexpr int kBlockGroups = 8 / kLanes;
constexpr int kSlabGroups = 4 / kLanes;
constexpr int kFirstSlabGroup = kBlockGroups;
constexpr int kFirstAcrossTwoGroup = 20 / kLanes;
constexpr int kNoCube = kPlaces - 1;
constexpr Pattern kPatterns[kPlaces] = {
    {{kSame, kSame, kSame}}, {{kNear, kSame, kSame}}, {{kSame, kNear, kSame}}, {{kSame, kSame, kNear}},
    {{kNear, kNear, kSame}}, {{kNear, kSame, kNear}}, {{kSame, kNear, kNear}}, {{kNear, kNear, kNear}},
    {{kFar, kSame, kSame}},  {{kFar, kNear, kSame}},  {{kFar, kSame, kNear}},  {{kFar, kNear, kNear}},
    {{kSame, kFar, kSame}},  {{kNear, kFar, kSame}},  {{kSame, kFar, kNear}},  {{kNear, kFar, kNear}},
    {{kSame, kSame, kFar}},  {{kNear, kSame, kFar}},  {{kSame, kNear, kFar}},  {{kNear, kNear, kFar}},
    {{kFar, kFar, kSame}},   {{kFar, kFar, kNear}},   {{kFar, kSame, kFar}},   {{kFar, kNear, kFar}},
    {{kSame, kFar, kFar}},   {{kNear, kFar, kFar}},   {{kFar, kFar, kFar}},    {{kSame, kSame, kSame}},
};

// A group's cubes in one octant, lane by lane: the offsets from the central
// cube, the seed's difference from the central cube's seed, the names of the
// cube's points, and whether the lane holds a cube.
struct GroupTable {
    double offset[3][kLanes];
    std::uint64_t seed_step[kLanes];
    std::uint64_t name[kMaxPoints][kLanes];
    std::int64_t holds[kLanes];
};
struct OctantTables {
    GroupTable group[8][kGroups];
};
constexpr int side_offset(Side side, int octant, int axis) {
    const int up = (octant >> axis) & 1 ? 1 : -1;
    return side == kNear ? up : side == kFar ? -up : 0;
}
constexpr OctantTables octant_tables() {
    OctantTables t{};
    for (int octant = 0; octant < 8; ++octant) {
        for (int place = 0; place < kPlaces; ++place) {
            GroupTable& e = t.group[octant][place / kLanes];
            const int lane = place % kLanes;
            std::uint32_t step = 0;
            for (int a = 0; a < 3; ++a) {
                const int offset = side_offset(kPatterns[place].side[a], octant, a);
                e.offset[a][lane] = offset;
                step += static_cast<std::uint32_t>(offset) * kSeedMultipliers[a];
            }
            e.seed_step[lane] = step;
            for (int m = 0; m < kMaxPoints; ++m) e.name[m][lane] = static_cast<std::uint64_t>(kMaxPoints * place + m);
            e.holds[lane] = place == kNoCube ? 0 : -1;
        }
    }
    return t;
}
constexpr OctantTables kOctantTables = octant_tables();

// Each name's place and index, and where its squared distance is kept among
// the search's measured ones.
struct NameTables {
    std::uint8_t place[kPlaces * kMaxPoints], index[kPlaces * kMaxPoints];
    std::uint8_t measured[kPlaces * kMaxPoints];
};
constexpr NameTables name_tables() {
    NameTables t{};
    for (int name = 0; name < kPlaces * kMaxPoints; ++name) {
        t.place[name] = static_cast<std::uint8_t>(name / kMaxPoints);
        t.index[name] = static_cast<std::uint8_t>(name % kMaxPoints);
        const int place = name / kMaxPoints;
        t.measured[name] = static_cast<std::uint8_t>(((place / kLanes) * kMaxPoints + name % kMaxPoints) * kLanes + place % kLanes);
    }
    return t;
}
constexpr NameTables kNameTables = name_tables();

template <class V, class T>
inline V load(const T (&lanes)[kLanes]) {
    V v;
    std::memcpy(&v, lanes, sizeof v);
    return v;
}

// The counts of the lanes' cubes, by the top eight bits of their seeds, as
// integers: compared in the integer units, which leave the floating-point
// adders to the distances.
inline Masks counts_of(const Words& seed) {
#if defined(__AVX2__)
    return (Masks)_mm256_cvtepu32_epi64(_mm256_i64gather_epi32(Poisson_count, (Integers)(seed >> 24), 4));
#else
    Masks counts;
    for (int lane = 0; lane < kLanes; ++lane) counts[lane] = Poisson_count[seed[lane] >> 24];
    return counts;
#endif
}

// The position as every group sees it, and the unmarked squared distances
// of every point measured, by group and round (group * 5 + round), then lane.
struct Search {
    Doubles scaled[3];
    Doubles cube[3];
    Doubles cube_less_scaled[3];
    Words seed;
    const GroupTable* groups;
    // Per axis, the far one of the squared distances to the two faces.
    alignas(32) double far[4];
    bool exact;
    Least least;
    Doubles d2[kGroups * kMaxPoints];
};

// The location fractions of every point of a group's cubes, by point and
// axis. With AVX2 the generator's states of two axes are computed in 32-bit
// lanes eight at a time, then spread into the lanes of doubles with the
// fraction exponent.
#if defined(__AVX2__)
inline void all_fractions(const Words& seed, Doubles (&f)[kMaxPoints][3]) {
    const __m256i seeds = _mm256_shuffle_epi32((Integers)seed, 0x88);  // s0 s1 s0 s1 | s2 s3 s2 s3
    const __m256i exponent = _mm256_set1_epi32(static_cast<int>(kFractionExponent >> 32));
    constexpr int kStates = kMaxPoints * 3;
#pragma GCC unroll 8
    for (int k = 0; k < kStates; k += 2) {
        const Jump a = kPointJumps[k / 3].location[k % 3];
        const Jump b = k + 1 < kStates ? kPointJumps[(k + 1) / 3].location[(k + 1) % 3] : a;
        const __m256i multiplier = _mm256_setr_epi32(int(a.multiplier), int(a.multiplier), int(b.multiplier), int(b.multiplier),
                                                     int(a.multiplier), int(a.multiplier), int(b.multiplier), int(b.multiplier));
        const __m256i increment = _mm256_setr_epi32(int(a.increment), int(a.increment), int(b.increment), int(b.increment),
                                                    int(a.increment), int(a.increment), int(b.increment), int(b.increment));
        const __m256i states = _mm256_add_epi32(_mm256_mullo_epi32(seeds, multiplier), increment);
        f[k / 3][k % 3] = (Doubles)_mm256_unpacklo_epi32(states, exponent) - kFractionBias;
        if (k + 1 < kStates) f[(k + 1) / 3][(k + 1) % 3] = (Doubles)_mm256_unpackhi_epi32(states, exponent) - kFractionBias;
    }
}
#else
inline void all_fractions(const Words& seed, Doubles (&f)[kMaxPoints][3]) {
    for (int m = 0; m < kMaxPoints; ++m) {
        for (int a = 0; a < 3; ++a) f[m][a] = fractions(seed, kPointJumps[m].location[a]);
    }
}
#endif

// Every point of a group's cubes, offered to the least. A point's offset on
// an axis is (corner + fraction) - position; where the corner is nearer
// zero than 2^20 the sum is exact (the fraction has 33 bits below the
// point), and where the position is 0 or at least 1 in magnitude so are
// cube - position and corner - position = (cube - position) + offset
// (multiples of the position's last place, at most 2 in magnitude), so
// fraction + (corner - position) rounds the same exact value once and gives
// the same bits with one operation less per point.
template <bool kExactDifference>
[[gnu::always_inline]] inline void add_group(Search& s, int group) {
    const GroupTable& t = s.groups[group];
    Doubles corner[3];
    for (int a = 0; a < 3; ++a) corner[a] = s.cube[a] + load<Doubles>(t.offset[a]);
    Doubles difference[3];
    if (kExactDifference) {
        for (int a = 0; a < 3; ++a) difference[a] = s.cube_less_scaled[a] + load<Doubles>(t.offset[a]);
    }
    const Words seed = (s.seed + load<Words>(t.seed_step)) & 0xffffffffu;
    const Masks count = load<Masks>(t.holds) & counts_of(seed);
    Doubles f[kMaxPoints][3];
    all_fractions(seed, f);
#pragma GCC unroll 5
    for (int m = 0; m < kMaxPoints; ++m) {
        Doubles d[3];
        for (int a = 0; a < 3; ++a) d[a] = kExactDifference ? f[m][a] + difference[a] : (corner[a] + f[m][a]) - s.scaled[a];
        const Doubles d2 = (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
        s.d2[group * kMaxPoints + m] = d2;
        s.least.add(count > m ? marked(d2, load<Words>(t.name[m])) : Doubles{} + __builtin_inf());
    }
}

// The point a marked squared distance names, with its unmarked squared
// distance and its identifier.
inline PairFound found_by(const Search& s, std::uint64_t marked_bits) {
    const int name = static_cast<int>(marked_bits & kNameBits);
    const int place = kNameTables.place[name], m = kNameTables.index[name];
    const GroupTable& t = s.groups[place / kLanes];
    PairFound f;
    const int measured = kNameTables.measured[name];
    f.d2 = s.d2[measured / kLanes][measured % kLanes];
    f.id = after(kPointJumps[m].id, static_cast<std::uint32_t>(s.seed[0] + t.seed_step[place % kLanes]));
    for (int a = 0; a < 3; ++a) f.point.offset[a] = static_cast<int>(t.offset[a][place % kLanes]);
    f.point.index = m;
    return f;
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

// Whether the two least marked distances, first and second, are the two
// least unmarked ones, in that order, with no other distance equal to
// either: exactly two candidates lie below the end of the second's span, and
// the first's span is not the second's. Each lane's three least are in
// order, so the lanes below the end nest.
inline bool apart(const Least& least, std::uint64_t first, std::uint64_t second) {
    const Doubles limit = Doubles{} + from_bits((second | kNameBits) + 1);
    const unsigned below = lanes_of(least.first < limit) | lanes_of(least.second < limit) << kLanes |
                           lanes_of(least.third < limit) << 2 * kLanes;
    const unsigned all_but_one = below & (below - 1);
    return !((((first ^ second) & ~kNameBits) == 0) | (all_but_one == 0) | ((all_but_one & (all_but_one - 1)) != 0));
}

// The search started from a position placed on its three axes.
inline void start_search(const AxisPlace (&p)[3], Search& s) {
    int octant = 0;
    for (int a = 0; a < 3; ++a) {
        s.far[a] = p[a].term[1 - p[a].up];
        octant |= p[a].up << a;
        s.scaled[a] = splat<Doubles>(p[a].scaled);
        s.cube[a] = splat<Doubles>(double(p[a].cube));
        s.cube_less_scaled[a] = s.cube[a] - s.scaled[a];
    }
    const int cube[3] = {p[0].cube, p[1].cube, p[2].cube};
    s.seed = Words{} + cube_seed(cube);
    s.groups = kOctantTables.group[octant];
    s.exact = p[0].exact && p[1].exact && p[2].exact;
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

template <bool kExactDifference>
[[gnu::always_inline]] inline bool search_started(Search& s, PairFound found[2]) {
    // Unrolled, so that each group reads its constants where they lie rather
    // than from copies made on the stack.
#pragma GCC unroll 4
    for (int g = 0; g < kBlockGroups; ++g) add_group<kExactDifference>(s, g);

    // No unmarked distance of the block's two least exceeds the top of the
    // second's eight-bit span. A cube across a far face lies at least that
    // face's term away, one across two far faces at least their sum.
    Two two = least_two(s.least);
    const unsigned across = across_faces(s, from_bits(bits_of(two.second) | kNameBits));
    // Then the slabs found, and seldom the cubes across two far faces.
    if (across) {
        for (int a = 0; a < 3; ++a) {
            if (across >> a & 1) {
                for (int g = 0; g < kSlabGroups; ++g) add_group<kExactDifference>(s, kFirstSlabGroup + a * kSlabGroups + g);
            }
        }
        if (across >> 3) {
            for (int g = kFirstAcrossTwoGroup; g < kGroups; ++g) add_group<kExactDifference>(s, g);
        }
        two = least_two(s.least);
    }

    const std::uint64_t first = bits_of(two.first), second = bits_of(two.second);
    if (!apart(s.least, first, second)) return false;
    found[0] = found_by(s, first);
    found[1] = found_by(s, second);
    return true;
}

[[gnu::always_inline]] inline bool search_started(Search& s, PairFound found[2]) {
    return s.exact ? search_started<true>(s, found) : search_started<false>(s, found);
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
// makes, and spread into the search's lanes without passing through memory.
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
    s.scaled[0] = (Doubles)_mm256_permute4x64_pd(scaled, 0x00);
    s.scaled[1] = (Doubles)_mm256_permute4x64_pd(scaled, 0x55);
    s.scaled[2] = (Doubles)_mm256_permute4x64_pd(scaled, 0xaa);
    s.cube[0] = (Doubles)_mm256_permute4x64_pd(corner, 0x00);
    s.cube[1] = (Doubles)_mm256_permute4x64_pd(corner, 0x55);
    s.cube[2] = (Doubles)_mm256_permute4x64_pd(corner, 0xaa);
    s.cube_less_scaled[0] = (Doubles)_mm256_permute4x64_pd(cube_less_scaled, 0x00);
    s.cube_less_scaled[1] = (Doubles)_mm256_permute4x64_pd(cube_less_scaled, 0x55);
    s.cube_less_scaled[2] = (Doubles)_mm256_permute4x64_pd(cube_less_scaled, 0xaa);
    // The seed: the three products summed, in 32-bit lanes, modulo 2^32.
    __m128i seed = _mm_mullo_epi32(cube, _mm_setr_epi32(int(kSeedMultipliers[0]), int(kSeedMultipliers[1]),
                                                        int(kSeedMultipliers[2]), 0));
    seed = _mm_add_epi32(seed, _mm_shuffle_epi32(seed, 0x4e));
    seed = _mm_add_epi32(seed, _mm_shuffle_epi32(seed, 0xb1));
    s.seed = (Words)_mm256_broadcastq_epi64(seed);
    s.groups = kOctantTables.group[_mm256_movemask_pd(up) & 7];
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

inline void search_each(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                        std::uint32_t* id) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t ids[2] = {0, 0};
        TwoDistances two;
        if (std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i])) {
            two = nearest_two_in_lanes(x[i], y[i], z[i], ids);
        } else {
            two.distance[0] = two.distance[1] = std::numeric_limits<double>::quiet_NaN();
        }
        f1[i] = two.distance[0];
        if (f2) f2[i] = two.distance[1];
        if (id) id[i] = ids[0];
    }
}

}  // namespace
}  // namespace cellular
