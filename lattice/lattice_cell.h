// The lattice floor shared by the classic, simplex and rotating noises.
#pragma once

#include <cmath>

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

}  // namespace lattice
