// The grid form of the cellular basis: the rows of the batch function.
#include "grid.h"
#include "grid_blocks.h"

namespace grid {

void worley(const double* x, std::size_t nx, const double* y, std::size_t ny, const double* z, std::size_t nz,
            double* f1, double* f2, std::uint32_t* id) {
    blocks::worley(x, nx, y, ny, z, nz, f1, f2, id);
}

}  // namespace grid
