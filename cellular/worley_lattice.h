// The lattice of the cellular basis: its scale, the cubes a search visits
// and the generator of each cube's feature points. Shared by the search over
// one position and the batch searches over many.
#pragma once

#include <cstdint>

namespace cellular {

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

// A scaled coordinate's cube, for a magnitude below kScaledLimit: truncation
// toward zero, minus one below zero, so 0.0 and -0.0 fall in cube 0 and -1.0
// in cube -2 with fraction 1.0.
inline int cube_of(double scaled) {
    const int t = static_cast<int>(scaled);
    return scaled < 0 ? t - 1 : t;
}

// Feature points per cube, by the top eight bits of the cube's seed.
extern const int Poisson_count[256];

// A cube's seed: these multipliers times its coordinates, summed modulo
// 2^32.
constexpr std::uint32_t kSeedMultipliers[3] = {702395077u, 915488749u, 2120969693u};
inline std::uint32_t cube_seed(const int (&cube)[3]) {
    return kSeedMultipliers[0] * static_cast<std::uint32_t>(cube[0]) +
           kSeedMultipliers[1] * static_cast<std::uint32_t>(cube[1]) +
           kSeedMultipliers[2] * static_cast<std::uint32_t>(cube[2]);
}


// The central cube, then its 26 neighbours, by offset: the six faces (lower
// x, y, z, then upper x, y, z), the twelve edges, then the eight corners
// counted by their signs with x leading and minus before plus. Nearer cubes
// come first, so the bound has dropped by the time the farther ones are
// tested.
struct Neighbour {
    int dx, dy, dz;
};
constexpr Neighbour kCubes[27] = {
    {0, 0, 0},
    {-1, 0, 0},   {0, -1, 0},  {0, 0, -1},  {1, 0, 0},   {0, 1, 0},  {0, 0, 1},
    {-1, -1, 0},  {-1, 0, -1}, {0, -1, -1}, {1, 1, 0},   {1, 0, 1},  {0, 1, 1},
    {-1, 1, 0},   {-1, 0, 1},  {0, -1, 1},  {1, -1, 0},  {1, 0, -1}, {0, 1, -1},
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
    {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1},
};

// The point generator: one linear congruential step modulo 2^32.
constexpr std::uint32_t kMultiplier = 1402024253u;
constexpr std::uint32_t kIncrement = 586950981u;

// The generator applied n times, itself one step v -> multiplier * v +
// increment: every state of a cube is one multiply-add away from its seed, so
// no state waits for the one before it.
struct Jump {
    std::uint32_t multiplier, increment;
};
constexpr Jump jump(int n) {
    Jump j{1u, 0u};
    for (int i = 0; i < n; ++i) j = {kMultiplier * j.multiplier, kMultiplier * j.increment + kIncrement};
    return j;
}
inline std::uint32_t after(Jump j, std::uint32_t seed) { return j.multiplier * seed + j.increment; }

// The most points a cube holds.
constexpr int kMaxPoints = 5;

// Point m of a cube has the identifier next^(4m+1)(seed) and the location
// states next^(4m+2) to next^(4m+4).
struct PointJumps {
    Jump id, location[3];
};
constexpr PointJumps point_jumps(int m) {
    return {jump(4 * m + 1), {jump(4 * m + 2), jump(4 * m + 3), jump(4 * m + 4)}};
}
constexpr PointJumps kPointJumps[kMaxPoints] = {point_jumps(0), point_jumps(1), point_jumps(2), point_jumps(3),
                                                point_jumps(4)};

// A state as a location fraction, strictly inside (0, 1); exact in double.
inline double fraction(std::uint32_t state) { return (static_cast<double>(state) + 0.5) / 4294967296.0; }

}  // namespace cellular
