// The feature points of the cellular basis as every search generates them:
// the scaled lattice, the cube seed, the point count and the generator whose
// states give each point's identifier and location.
#pragma once

#include <cstdint>

namespace cellular {

// Caller units to scaled space, and back: the inverse is the double nearest
// to 1 / 0.39815, written out so that no division rounds it.
constexpr double kScale = 0.39815;
constexpr double kInverseScale = 2.5116162250408136;

// Feature points per cube, by the top eight bits of the cube's seed.
extern const int Poisson_count[256];

// The most points a cube holds.
constexpr int kMaxPoints = 5;

inline std::uint32_t cube_seed(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return 702395077u * x + 915488749u * y + 2120969693u * z;
}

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

// A position in scaled space with the cube it lies in.
struct Placed {
    int cube[3];
    double scaled[3];
};

}  // namespace cellular
