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
//
// Every choice is a select, not a branch: the sign of a coordinate is as
// unpredictable as the coordinate. Out of range the floor is taken of 0.0
// instead, which with the sign of c gives the cells above; the conversion to
// int is defined for every input.
inline Cell lattice_cell(float c) {
    const bool in_range = std::fabs(c) < 0x1p31f;
    const float held = in_range ? c : 0.0f;
    const int index = static_cast<int>(held) - static_cast<int>(c <= 0);
    const float offset = held - static_cast<float>(index);
    return {index, c != c ? c : offset};
}

inline int lattice_floor(float c) { return lattice_cell(c).index; }

// lattice_cell of four coordinates at once, lane by lane.
struct Cells4 {
    Ints4 index;
    Floats4 offset;
};

inline Cells4 lattice_cells(Floats4 c) {
    const Ints4 magnitude = __builtin_bit_cast(Ints4, c) & INT32_MAX;
    const Ints4 in_range = __builtin_bit_cast(Floats4, magnitude) < 0x1p31f;
    const Floats4 held = in_range ? c : 0.0f;
    // A true comparison is -1 in every lane, so adding it subtracts one.
    const Ints4 index = __builtin_convertvector(held, Ints4) + (c <= 0.0f);
    const Floats4 offset = held - __builtin_convertvector(index, Floats4);
    return {index, c != c ? c : offset};
}

}  // namespace lattice
