/* libshadeops fractal sums: every function of the shading-language header
 * shadeops_fractal.h over arrays and grids, element i bit for bit what the
 * header computes for it in a renderer.
 *
 *     shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
 *     p.octaves = 6;
 *     int status = shadeops_fractal_grid(&p, x, nx, y, ny, &z, 1, 0, NULL, heights);
 *
 * The pairs of kind and noise are the header's: improvednoise and
 * simplexnoise with fbm, turbulence, ridged and warp; srdnoise with fbm,
 * turbulence and ridged; cellularnoise with fbm (of F1) and edges (the fbm
 * of F2 - F1). Any other pair is -3. Octaves of 0, below 0 or NaN give 0.
 *
 * A periodic sum (period not all 0) repeats every period units along each
 * axis over non-negative coordinates: octave k takes the periodic noise with
 * period[a] * lacunarity^k along axis a, which needs improvednoise with fbm,
 * turbulence or ridged (-3 otherwise), a lacunarity that is a whole number
 * of at least 2 (-5 otherwise) and every period at least 1 (-2 otherwise).
 * Bit for bit it repeats where the scale is a power of two and every
 * octave's coordinates stay exact; elsewhere its seams match to rounding.
 */
#ifndef SHADEOPS_FRACTAL_H
#define SHADEOPS_FRACTAL_H

#include "shadeops/shadeops.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fractal kinds, the header's names after the noise's. */
enum { SHADEOPS_FBM = 0, SHADEOPS_TURBULENCE = 1, SHADEOPS_RIDGED = 2, SHADEOPS_WARP = 3, SHADEOPS_EDGES = 4 };
/* The noises a sum is taken over, by the plug-in family's name. */
enum { SHADEOPS_IMPROVEDNOISE = 0, SHADEOPS_SIMPLEXNOISE = 1, SHADEOPS_SRDNOISE = 2, SHADEOPS_CELLULARNOISE = 3 };

typedef struct shadeops_fractal_params {
    size_t size; /* sizeof(shadeops_fractal_params) as the caller compiled it */
    int kind;
    int noise;
    float octaves;    /* fractional ones too */
    float lacunarity; /* frequency factor from one octave to the next; finite */
    float gain;       /* amplitude factor from one octave to the next; finite */
    float offset;     /* ridged: the value ridges are measured from */
    float amount;     /* warp: how far the point is displaced */
    /* Fields a caller of a smaller size lacks read as 0. */
    int period[3];    /* all 0: not periodic; otherwise each at least 1 */
} shadeops_fractal_params;

/* swatch's defaults: 4 octaves, lacunarity 2, gain 0.5, offset 1, amount
 * 0.5, not periodic. */
static inline shadeops_fractal_params shadeops_fractal_defaults(int kind, int noise) {
    shadeops_fractal_params p = {sizeof(shadeops_fractal_params), kind, noise, 4.0f, 2.0f, 0.5f, 1.0f, 0.5f, {0, 0, 0}};
    return p;
}

/* The sum at n points (x[i], y[i], z[i]). angle is the first octave's angle
 * of srdnoise sums, per element, and may be null for the others. A null
 * width gives the plain functions, a given one the _filtered forms with
 * width[i] for element i. out may be the same array as an input. */
SHADEOPS_API int shadeops_fractal(const shadeops_fractal_params* params, const float* x, const float* y,
                                  const float* z, const float* angle, const float* width, float* out, size_t n);

/* The sum over a grid (shadeops/grid.h), with one angle and one filter
 * width (null: unfiltered) for the whole grid. */
SHADEOPS_API int shadeops_fractal_grid(const shadeops_fractal_params* params, const float* x, size_t nx,
                                       const float* y, size_t ny, const float* z, size_t nz, float angle,
                                       const float* width, float* out);

#ifdef __cplusplus
}
#endif

#endif /* SHADEOPS_FRACTAL_H */
