/* libshadeops: the project's noises over arrays.
 *
 * Every function works on structures of arrays: n elements, every array of
 * n entries. An output may be the very same array as an input; outputs never
 * overlap one another, and no other partial overlap is allowed. Pointers need
 * only the alignment of their element type; with n == 0 any pointer may be
 * null.
 *
 * Every function returns a status: 0, or one of the negative codes below,
 * and then it writes nothing. Pointers are checked first: a pointer that must
 * be given and is null while there are elements is -1. Parameters are checked
 * next, whatever the element count. Element i of every result equals, bit
 * for bit, what the plug-ins' noise computes for element i of the inputs, on
 * every machine and every vector unit. NaN in gives NaN out.
 *
 * The grid forms (shadeops/grid.h), the plug-in rows' own forms
 * (shadeops/rows.h) and the fractal sums (shadeops/fractal.h) are declared
 * by the headers this one includes at its end.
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

/* The statuses the functions return. */
#define SHADEOPS_OK 0
#define SHADEOPS_NULL_POINTER (-1)      /* an array that must be given is null */
#define SHADEOPS_BAD_PERIOD (-2)        /* a period below 1 */
#define SHADEOPS_UNKNOWN_FORM (-3)      /* an unknown fractal kind, noise or channel count, or a pair no sum has */
#define SHADEOPS_COUNT_OVERFLOW (-4)    /* a grid's element count does not fit in size_t */
#define SHADEOPS_BAD_PARAMETER (-5)     /* a lacunarity or gain that is not finite */
#define SHADEOPS_LENGTH_MISMATCH (-6)   /* C++ only: spans that differ in length */

/* A sentence saying what a status means: "ok" for 0; a static string, never
 * null, for every int, unknown codes included. */
SHADEOPS_API const char* shadeops_status_string(int status);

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
 * those cells only. A period below 1 is refused (-2). */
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

#include "shadeops/grid.h"
#include "shadeops/rows.h"
#include "shadeops/fractal.h"

#endif /* SHADEOPS_SHADEOPS_H */
