// The batch functions behind the C interface, arguments already checked: the
// vector kernels of the machine's widest vector unit where the build has
// them, chosen at run time, with the scalar loops for what is left over.
#pragma once

#include <cstddef>
#include <cstdint>

namespace batch {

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

void worley(const double* x, const double* y, const double* z, double* f1, double* f2, std::uint32_t* id,
            std::size_t n);

// one_angle: every element's angle is angle[0] (a grid's), so its sine and
// cosine are taken once.
void srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
               std::size_t n, bool one_angle = false);
void srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
               float* dy, float* dz, std::size_t n, bool one_angle = false);

// The code paths this machine offers, best first, by name: Highway's targets
// ("AVX2", "SSE4", "SSSE3", "NEON", ..., then its fallback "SCALAR" or
// "EMU128", which runs the scalar loops), and "scalar", the scalar loops
// called directly, always last. The batch functions take the first, unless a
// test or benchmark makes them take another.
int path_count();
const char* path_name(int index);
void take_path(int index);

}  // namespace batch
