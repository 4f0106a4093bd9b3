#include "simplex/simplex_noise.h"

#include "lattice/gradients.h"
#include "lattice/lattice_cell.h"
#include "lattice/perm.h"

namespace simplex {

const unsigned char rank_table[64][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 0, 0, 0}, {0, 2, 3, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 0},
    {0, 2, 1, 3}, {0, 0, 0, 0}, {0, 3, 1, 2}, {0, 3, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 3, 2, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {1, 2, 0, 3}, {0, 0, 0, 0}, {1, 3, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 3, 1}, {0, 0, 0, 0}, {2, 1, 3, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {2, 0, 1, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 0, 1, 2}, {3, 0, 2, 1}, {0, 0, 0, 0}, {3, 1, 2, 0},
    {2, 1, 0, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 1, 0, 2}, {0, 0, 0, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
};

namespace {

float corner1(int hash, float d) {
    float f = 1.0f - d * d;
    f = f * f;
    f = f * f;
    return lattice::grad1(hash, d) * f;
}

}  // namespace

// Both falloffs are at least 0 for an offset in [0, 1], so there is no sign
// test. The offset is the lattice floor's own, which places coordinates
// beyond the 32-bit cells on a lattice point, where the noise is 0.
float snoise1(float x) {
    const lattice::Cell cell = lattice::lattice_cell(x);
    const int i0 = cell.index;
    const int i1 = i0 + 1;
    const float x0 = cell.offset;
    const float x1 = x0 - 1;
    return (corner1(lattice::perm[i0 & 255], x0) + corner1(lattice::perm[i1 & 255], x1)) * corners::kScale<1>;
}

}  // namespace simplex
