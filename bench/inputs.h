// The arguments every benchmark reads: one fixed set of pseudo-random values,
// spread over many lattice cells and both signs, so that every benchmark of
// the same work sees the same positions and no benchmark sits in one cell.
#pragma once

#include <cstddef>

namespace bench {

// A power of two, so that the next input is a mask away; small enough that
// the inputs stay in the first-level cache beside the noise tables.
inline constexpr std::size_t kInputCount = 4096;
// More singles than any prototype takes (a point and four floats).
inline constexpr std::size_t kValuesPerInput = 8;

// Input i is the kValuesPerInput singles from values() + i * kValuesPerInput.
const float* values();

inline std::size_t next_input(std::size_t i) { return (i + 1) & (kInputCount - 1); }

}  // namespace bench
