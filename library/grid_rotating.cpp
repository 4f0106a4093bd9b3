// The grid forms of the rotating noises: the blocks of the batch functions.
#include "grid.h"
#include "grid_blocks.h"

namespace grid {

void srdnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float angle, float* out, float* dx,
               float* dy) {
    blocks::srdnoise2(x, nx, y, ny, angle, out, dx, dy);
}
void srdnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
               float angle, float* out, float* dx, float* dy, float* dz) {
    blocks::srdnoise3(x, nx, y, ny, z, nz, angle, out, dx, dy, dz);
}

}  // namespace grid
