// The lattice floor shared by the classic, simplex and rotating noises.
#pragma once

#include <cmath>

#include "lattice/lanes.h"

namespace lattice {

struct Cell {
    int index;     // the cell, as a 32-bit signed integer
    float offset;  // the coordinate minus the cell, in [0, 1] for ordinary input
};

// Truncation toward zero when c > 0, else truncation minus one: 0.0 falls in
// cell -1 with offset 1.0, and so does every negative integer in the cell
// below it. A float of magnitude 2^31 or more (infinities too) is a whole
// multiple of 256 without a 32-bit cell; it is placed on the lattice point with
// the same low eight bits, cell 0 with offset 0 above zero and cell -1 with
// offset 1 below, so the noise there stays bounded. NaN keeps its NaN offset.
inline Cell lattice_cell(float c) {
    if (std::fabs(c) < 0x1p31f) {
        const int t = static_cast<int>(c);
        const int i = c > 0 ? t : t - 1;
        // Formed in double, where the cell is exact, and rounded once. Below
        // -2^24 the cell has no single of its own; rounding it first would put
        // the offset of a negative integer at 0 or 2 instead of 1.
        return {i, static_cast<float>(c - static_cast<double>(i))};
    }
    if (c > 0) return {0, 0.0f};
    if (c < 0) return {-1, 1.0f};
    return {0, c};
}

inline int lattice_floor(float c) { return lattice_cell(c).index; }

// lattice_cell of four coordinates at once, lane by lane, every choice a
// select: the sign of a coordinate is as unpredictable as the coordinate.
struct Cells4 {
    Ints4 index;
    Floats4 offset;
};

// The floor is taken of the lanes in range only, NaN and the large
// magnitudes truncating to 0; the offset is formed from a copy that keeps
// NaN, which then comes out of the subtraction.
//
// The offset is c minus the cell, rounded once, as above, but in single
// precision: c minus its truncation t is exact (both lie within one unit, with
// the same sign), and t is a single whenever c is; adding 1 where c <= 0, the
// cell being t - 1 there, rounds once.
inline Cells4 lattice_cells(Floats4 c) {
    const Floats4 magnitude = __builtin_bit_cast(Floats4, __builtin_bit_cast(Ints4, c) & kLane.magnitude_bits);
    const Ints4 in_range = magnitude < kLane.two_to_31;
    const Ints4 in_range_or_nan = ~(magnitude >= kLane.two_to_31);
    const Floats4 held = in_range_or_nan ? c : 0.0f;
    const Ints4 truncated = truncate_in_range(c, in_range);
    const Ints4 below = c <= 0.0f;
    // A true comparison is -1 in every lane, so adding it subtracts one.
    const Ints4 index = truncated + below;
    const Floats4 one_below = below ? kLane.one : 0.0f;
    return {index, (held - __builtin_convertvector(truncated, Floats4)) + one_below};
}

// lattice_cells with each cell wrapped to its low eight bits, for two
// operations fewer. The truncation is not masked: a lane of magnitude 2^31 or
// more, or NaN, converts to a multiple of 256 (0x80000000 on x86-64), whose
// low eight bits, less one below zero, are those of cell 0 or -1 as above. The
// offset is masked instead, once, after the subtraction, which keeps NaN. The
// cells are summed unsigned, where 0x80000000 less one is defined.
inline Cells4 wrapped_lattice_cells(Floats4 c) {
    const Floats4 magnitude = __builtin_bit_cast(Floats4, __builtin_bit_cast(Ints4, c) & kLane.magnitude_bits);
    const Ints4 beyond = magnitude >= kLane.two_to_31;
#ifdef __SSE2__
    const Ints4 truncated = __builtin_bit_cast(Ints4, _mm_cvttps_epi32(c));
#else
    const Ints4 truncated = __builtin_convertvector(magnitude < kLane.two_to_31 ? c : 0.0f, Ints4);
#endif
    const Floats4 fraction = beyond ? 0.0f : c - __builtin_convertvector(truncated, Floats4);
    const Ints4 below = c <= 0.0f;
    const Floats4 one_below = below ? kLane.one : 0.0f;
    const Bits4 cell = __builtin_bit_cast(Bits4, truncated) + __builtin_bit_cast(Bits4, below);
    return {__builtin_bit_cast(Ints4, cell & 255u), fraction + one_below};
}

}  // namespace lattice
