// The arguments every benchmark reads: one fixed set of pseudo-random values,
// spread over many lattice cells and both signs, so that every benchmark of
// the same work sees the same positions and no benchmark sits in one cell.
#pragma once

#include <cstddef>
#include <vector>

namespace bench {

// A power of two, so that the next input is a mask away; as many as the
// random points, so that no branch predictor learns the inputs (a peer
// cycling through 4096 of them ran twice as fast).
inline constexpr std::size_t kInputCount = std::size_t{1} << 20;
// More singles than any prototype takes (a point and four floats).
inline constexpr std::size_t kValuesPerInput = 8;

// Input i is the kValuesPerInput singles from values() + i * kValuesPerInput.
const float* values();

inline std::size_t next_input(std::size_t i) { return (i + 1) & (kInputCount - 1); }

// The random points of the batch functions and of the stb_perlin_noise3
// yardstick: 2^20 of them, far more than the caches hold beside the tables,
// each coordinate drawn uniformly from [-100, 100), as arrays of x, y, z, w
// and an angle.
inline constexpr std::size_t kPointCount = std::size_t{1} << 20;
struct Points {
    std::vector<float> axis[5];
};
const Points& random_points();

}  // namespace bench
