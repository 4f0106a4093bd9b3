/* libshadeops: the project's noises over arrays.
 *
 * Every function works on structures of arrays: n elements, every array of
 * n entries. An output may be the very same array as an input; outputs never
 * overlap one another, and no other partial overlap is allowed. Pointers need
 * only the alignment of their element type; with n == 0 any pointer may be
 * null.
 *
 * Every function returns 0, or -1 when a pointer that must be given is null
 * while n > 0; it then writes nothing. Element i of every result equals, bit
 * for bit, what the plug-ins' noise computes for element i of the inputs, on
 * every machine and every vector unit. NaN in gives NaN out.
 */
#ifndef SHADEOPS_SHADEOPS_H
#define SHADEOPS_SHADEOPS_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define SHADEOPS_API __attribute__((visibility("default")))
#else
#define SHADEOPS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version, "major.minor.patch"; the major is the soname's. */
SHADEOPS_API const char* shadeops_version(void);

/* Changes whenever any result bit of any function changes: two machines
 * whose libraries report the same number draw the same patterns. */
SHADEOPS_API int shadeops_results_version(void);

/* Classic gradient noise in one to four dimensions, signed, about -1..1,
 * not remapped; 0 at every lattice point. */
SHADEOPS_API int shadeops_noise1(const float* x, float* out, size_t n);
SHADEOPS_API int shadeops_noise2(const float* x, const float* y, float* out, size_t n);
SHADEOPS_API int shadeops_noise3(const float* x, const float* y, const float* z, float* out, size_t n);
SHADEOPS_API int shadeops_noise4(const float* x, const float* y, const float* z, const float* w, float* out,
                                 size_t n);

/* The classic noise repeating every period cells along each axis (one
 * period per axis for the whole call). Over negative cells it repeats among
 * those cells only; a period below 1 repeats every 256 cells, as the plain
 * noise does. */
SHADEOPS_API int shadeops_pnoise1(const float* x, int px, float* out, size_t n);
SHADEOPS_API int shadeops_pnoise2(const float* x, const float* y, int px, int py, float* out, size_t n);
SHADEOPS_API int shadeops_pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz,
                                  float* out, size_t n);
SHADEOPS_API int shadeops_pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py,
                                  int pz, int pw, float* out, size_t n);

/* Simplex noise in one to four dimensions, signed, about -1..1. */
SHADEOPS_API int shadeops_snoise1(const float* x, float* out, size_t n);
SHADEOPS_API int shadeops_snoise2(const float* x, const float* y, float* out, size_t n);
SHADEOPS_API int shadeops_snoise3(const float* x, const float* y, const float* z, float* out, size_t n);
SHADEOPS_API int shadeops_snoise4(const float* x, const float* y, const float* z, const float* w, float* out,
                                  size_t n);

/* The cellular basis in caller units: f1 and f2 the distances to the nearest
 * and second-nearest feature points, id the identifier of the nearest. f2
 * and id may be null. At a position that is not finite, f1 and f2 are NaN
 * and id is 0. */
SHADEOPS_API int shadeops_worley(const double* x, const double* y, const double* z, double* f1, double* f2,
                                 uint32_t* id, size_t n);

/* Simplex noise whose lattice gradients all turn by angle (radians), signed,
 * not remapped, with its partial derivatives when dx, dy (and dz) are given:
 * all of them or none; some without the others is a null pointer that must
 * be given. */
SHADEOPS_API int shadeops_srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx,
                                    float* dy, size_t n);
SHADEOPS_API int shadeops_srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out,
                                    float* dx, float* dy, float* dz, size_t n);

#ifdef __cplusplus
}
#endif

#endif /* SHADEOPS_SHADEOPS_H */
