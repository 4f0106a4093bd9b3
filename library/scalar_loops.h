// The batch functions as plain loops over the scalar noise cores: the whole
// batch path where no vector unit is used, and the remainder of an array
// after the vector kernels. Arguments as in shadeops.h, already checked.
#pragma once

#include <cstddef>

namespace scalar_loops {

void noise1(const float* x, float* out, std::size_t n);
void noise2(const float* x, const float* y, float* out, std::size_t n);
void noise3(const float* x, const float* y, const float* z, float* out, std::size_t n);
void noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n);

void pnoise1(const float* x, int px, float* out, std::size_t n);
void pnoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n);
void pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n);
void pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n);

void snoise1(const float* x, float* out, std::size_t n);
void snoise2(const float* x, const float* y, float* out, std::size_t n);
void snoise3(const float* x, const float* y, const float* z, float* out, std::size_t n);
void snoise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n);

// The derivative arrays are all null or all given. Where one_angle holds,
// every element's angle is angle[0], whose sine and cosine are made once.
void srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
               std::size_t n, bool one_angle = false);
void srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
               float* dy, float* dz, std::size_t n, bool one_angle = false);

}  // namespace scalar_loops
