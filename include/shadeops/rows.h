/* libshadeops: the plug-in rows' own values, bit for bit what the entry
 * points store.
 *
 * improvednoise and simplexnoise give the remapped value r(n) = (n + 1) * 0.5
 * of the signed noise n (shadeops_noise* and shadeops_snoise*), with 0.5 a
 * single and nothing clamped. With channels 3 they give the three-channel
 * rows (vector, point or color): out holds 3 n singles, element i's channels
 * at out[3*i], out[3*i + 1] and out[3*i + 2]. Channel 0 takes the
 * coordinates as they are; channels 1 and 2 add to each coordinate, in
 * double precision rounded to single, the offsets of its position:
 *
 *     channel 1:  x + 19.34  y + 7.66   z + 3.23   w + 2.77
 *     channel 2:  x + 5.47   y + 17.85  z + 11.04  w + 13.19
 *
 * With channels 3, out must not overlap an input. A channel count other
 * than 1 or 3 is -3; a 3 n that does not fit in size_t is -4. The grid forms lay out their samples as shadeops/grid.h
 * says, each sample's channels together. Statuses as in shadeops.h.
 */
#ifndef SHADEOPS_ROWS_H
#define SHADEOPS_ROWS_H

#include "shadeops/shadeops.h"

#ifdef __cplusplus
extern "C" {
#endif

SHADEOPS_API int shadeops_improvednoise1(const float* x, int channels, float* out, size_t n);
SHADEOPS_API int shadeops_improvednoise2(const float* x, const float* y, int channels, float* out, size_t n);
SHADEOPS_API int shadeops_improvednoise3(const float* x, const float* y, const float* z, int channels, float* out,
                                         size_t n);
SHADEOPS_API int shadeops_improvednoise4(const float* x, const float* y, const float* z, const float* w,
                                         int channels, float* out, size_t n);

SHADEOPS_API int shadeops_simplexnoise1(const float* x, int channels, float* out, size_t n);
SHADEOPS_API int shadeops_simplexnoise2(const float* x, const float* y, int channels, float* out, size_t n);
SHADEOPS_API int shadeops_simplexnoise3(const float* x, const float* y, const float* z, int channels, float* out,
                                        size_t n);
SHADEOPS_API int shadeops_simplexnoise4(const float* x, const float* y, const float* z, const float* w,
                                        int channels, float* out, size_t n);

/* The cellular rows' singles: F1, F2 and the nearest point's identifier, each
 * narrowed from the library's double or uint32 to the nearest single, as the
 * entry points store them (an identifier keeps its exact value below 2^24).
 * The position is the singles widened to doubles, an infinite coordinate
 * taken as 0 as the entry points' search places it (shadeops_worley gives
 * NaN there); the rows of two floats are z = 0. f2 and id may be null. */
SHADEOPS_API int shadeops_cellularnoise(const float* x, const float* y, const float* z, float* f1, float* f2,
                                        float* id, size_t n);

SHADEOPS_API int shadeops_improvednoise2_grid(const float* x, size_t nx, const float* y, size_t ny, int channels,
                                              float* out);
SHADEOPS_API int shadeops_improvednoise3_grid(const float* x, size_t nx, const float* y, size_t ny,
                                              const float* z, size_t nz, int channels, float* out);
SHADEOPS_API int shadeops_improvednoise4_grid(const float* x, size_t nx, const float* y, size_t ny,
                                              const float* z, size_t nz, const float* w, size_t nw, int channels,
                                              float* out);

SHADEOPS_API int shadeops_simplexnoise2_grid(const float* x, size_t nx, const float* y, size_t ny, int channels,
                                             float* out);
SHADEOPS_API int shadeops_simplexnoise3_grid(const float* x, size_t nx, const float* y, size_t ny,
                                             const float* z, size_t nz, int channels, float* out);
SHADEOPS_API int shadeops_simplexnoise4_grid(const float* x, size_t nx, const float* y, size_t ny,
                                             const float* z, size_t nz, const float* w, size_t nw, int channels,
                                             float* out);

SHADEOPS_API int shadeops_cellularnoise_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z,
                                             size_t nz, float* f1, float* f2, float* id);

#ifdef __cplusplus
}
#endif

#endif /* SHADEOPS_ROWS_H */
