/* libshadeops grids: the noises over the outer product of per-axis
 * coordinate arrays, x[nx], y[ny] and, where the noise has them, z[nz] and
 * w[nw].
 *
 * The output is dense and row-major with x fastest: sample (i, j, k, l) is
 * at out[((l*nz + k)*ny + j)*nx + i]. Element by element a grid form gives
 * exactly what the position-array form gives at the same positions, so a
 * tile, a sub-range of each axis, reproduces the whole grid's bits wherever
 * it is cut. When the element count (the product of the axis lengths) is 0,
 * nothing is read or written and any pointer may be null; a count that does
 * not fit in size_t is -4. Outputs must not overlap any axis array or one
 * another. Statuses as in shadeops.h.
 */
#ifndef SHADEOPS_GRID_H
#define SHADEOPS_GRID_H

#include "shadeops/shadeops.h"

#ifdef __cplusplus
extern "C" {
#endif

SHADEOPS_API int shadeops_noise2_grid(const float* x, size_t nx, const float* y, size_t ny, float* out);
SHADEOPS_API int shadeops_noise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                      size_t nz, float* out);
SHADEOPS_API int shadeops_noise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                      size_t nz, const float* w, size_t nw, float* out);

/* The periods follow the axes, one per axis; a period below 1 is -2. */
SHADEOPS_API int shadeops_pnoise2_grid(const float* x, size_t nx, const float* y, size_t ny, int px, int py,
                                       float* out);
SHADEOPS_API int shadeops_pnoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                       size_t nz, int px, int py, int pz, float* out);
SHADEOPS_API int shadeops_pnoise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                       size_t nz, const float* w, size_t nw, int px, int py, int pz, int pw,
                                       float* out);

SHADEOPS_API int shadeops_snoise2_grid(const float* x, size_t nx, const float* y, size_t ny, float* out);
SHADEOPS_API int shadeops_snoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                       size_t nz, float* out);
SHADEOPS_API int shadeops_snoise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                       size_t nz, const float* w, size_t nw, float* out);

/* f2 and id may be null, as in shadeops_worley. */
SHADEOPS_API int shadeops_worley_grid(const double* x, size_t nx, const double* y, size_t ny, const double* z,
                                      size_t nz, double* f1, double* f2, uint32_t* id);

/* One angle for the whole grid; the derivative outputs all null or all
 * given, as in shadeops_srdnoise2 and shadeops_srdnoise3. */
SHADEOPS_API int shadeops_srdnoise2_grid(const float* x, size_t nx, const float* y, size_t ny, float angle,
                                         float* out, float* dx, float* dy);
SHADEOPS_API int shadeops_srdnoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                         size_t nz, float angle, float* out, float* dx, float* dy, float* dz);

#ifdef __cplusplus
}
#endif

#endif /* SHADEOPS_GRID_H */
