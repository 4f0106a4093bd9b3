/* stb_perlin_noise3 over arrays, the yardstick of the Python and fractal
   benchmarks: one call of the peer per point, compiled apart from the peer's
   code (in stb_perlin.c) as in the C benchmarks. */
#include <stddef.h>
#include <stb_perlin.h>

__attribute__((visibility("default"))) void stb_perlin_batch(const float* x, const float* y, const float* z,
                                                               float* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = stb_perlin_noise3(x[i], y[i], z[i], 0, 0, 0);
}

/* The peer's own fractal sum over arrays, 6 octaves of lacunarity 2 and gain
   0.5, beside the fractal benchmark's 6-octave fbm. */
__attribute__((visibility("default"))) void stb_perlin_fbm_batch(const float* x, const float* y, const float* z,
                                                                   float* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = stb_perlin_fbm_noise3(x[i], y[i], z[i], 2.0f, 0.5f, 6);
}
