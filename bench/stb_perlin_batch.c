/* stb_perlin_noise3 over arrays, for the Python benchmark's yardstick: one
   call of the peer per point, compiled apart from the peer's code (in
   stb_perlin.c) as in the C benchmarks. */
#include <stddef.h>
#include <stb_perlin.h>

__attribute__((visibility("default"))) void stb_perlin_batch(const float* x, const float* y, const float* z,
                                                               float* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = stb_perlin_noise3(x[i], y[i], z[i], 0, 0, 0);
}
