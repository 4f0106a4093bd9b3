// The grid forms that have grid kernels, in a build without vector
// kernels: the blocks of the batch functions.
#include "grid.h"
#include "grid_blocks.h"

namespace grid {

// The blocks:: qualifier is needed: an unqualified call would find this function itself, with the
// same parameters, and recurse without end.
void noise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    blocks::noise2(x, nx, y, ny, out);
}
void noise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            float* out) {
    blocks::noise3(x, nx, y, ny, z, nz, out);
}
void noise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            const float* w, std::size_t nw, float* out) {
    blocks::noise4(x, nx, y, ny, z, nz, w, nw, out);
}
void pnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, int px, int py, float* out) {
    blocks::pnoise2(x, nx, y, ny, px, py, out);
}
void pnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             int px, int py, int pz, float* out) {
    blocks::pnoise3(x, nx, y, ny, z, nz, px, py, pz, out);
}
// The four periods are plain ints in axis order after the axes, so two swapped by mistake would
// still compile.
void pnoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, int px, int py, int pz, int pw, float* out) {
    blocks::pnoise4(x, nx, y, ny, z, nz, w, nw, px, py, pz, pw, out);
}
// The simplex kernels' source defines this same function, as it does snoise3 and snoise4, so a
// program can link only one of the two sources.
void snoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    // x runs fastest in out, as in the simplex kernels, which fall back to this same call: with nx
    // = 4, the sample of x[1] and y[2] is out[2 * 4 + 1] = out[9].
    blocks::snoise2(x, nx, y, ny, out);
}
void snoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             float* out) {
    blocks::snoise3(x, nx, y, ny, z, nz, out);
}
void snoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, float* out) {
    // out takes nx * ny * nz * nw floats, y stepping after each row of x, then z, and w slowest.
    blocks::snoise4(x, nx, y, ny, z, nz, w, nw, out);
}

}  // namespace grid
