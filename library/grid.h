// The grid forms behind the C interface, arguments already checked: the
// noises over the outer product of per-axis arrays, row-major with x fastest,
// every sample bit for bit the batch function's result at its position. The
// fractal sums and the rows' forms call these for their octave and channel
// grids (an octave's or a channel's axes are again per-axis arrays).
#pragma once

#include <cstddef>
#include <cstdint>

namespace grid {

void noise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out);
void noise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            float* out);
void noise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            const float* w, std::size_t nw, float* out);

void pnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, int px, int py, float* out);
void pnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             int px, int py, int pz, float* out);
void pnoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, int px, int py, int pz, int pw, float* out);

void snoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out);
void snoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             float* out);
void snoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, float* out);

// f2 and id may be null.
void worley(const double* x, std::size_t nx, const double* y, std::size_t ny, const double* z, std::size_t nz,
            double* f1, double* f2, std::uint32_t* id);

// The derivative outputs all null or all given.
void srdnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float angle, float* out,
               float* dx, float* dy);
void srdnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
               float angle, float* out, float* dx, float* dy, float* dz);

}  // namespace grid
