#include "lattice/lanes.h"

namespace lattice {

// Constant expressions all, so that the table is in the library's image and
// loading it runs no initialiser.
const LaneConstants kLane = {
    Ints4{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, splat(1.0f), splat(0x1p31f), splat(6.0f), splat(15.0f),
    splat(10.0f),
    Ints4{0, -1, 0, 0},
};

}  // namespace lattice
