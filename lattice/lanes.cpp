#include "lattice/lanes.h"

#include "lattice/simplex_cell.h"

namespace lattice {

// Constant expressions all, so that the table is in the library's image and
// loading it runs no initialiser.
const LaneConstants kLane = {
    Ints4{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, splat(1.0f), splat(0x1p31f), splat(6.0f), splat(15.0f),
    splat(10.0f),
    Ints4{0, -1, 0, 0},
    Doubles2{SimplexShape<2>::unskew, SimplexShape<2>::unskew},
    Doubles2{SimplexShape<2>::last_term, SimplexShape<2>::last_term},
    splat(SimplexShape<2>::falloff_start),
    splat(-8.0f), splat(40.0f), splat(28.0f),
};

}  // namespace lattice
