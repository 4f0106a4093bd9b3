// The batch path of a build without vector kernels: the scalar loops.
#include "batch.h"
#include "scalar_loops.h"

namespace batch {

// Hands the arrays, count and periods of a batch noise unchanged to the scalar loop of the same
// name, with no path selection and no checks of its own, as callers have already checked the
// arguments. The path functions at the end report this single choice. The cellular worley is
// absent because cellular_batch.cpp defines it for every path.
void noise1(const float* x, float* out, std::size_t n) { scalar_loops::noise1(x, out, n); }
void noise2(const float* x, const float* y, float* out, std::size_t n) { scalar_loops::noise2(x, y, out, n); }
void noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    scalar_loops::noise3(x, y, z, out, n);
}
void noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    scalar_loops::noise4(x, y, z, w, out, n);
}

void pnoise1(const float* x, int px, float* out, std::size_t n) { scalar_loops::pnoise1(x, px, out, n); }
void pnoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n) {
    scalar_loops::pnoise2(x, y, px, py, out, n);
}
void pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n) {
    scalar_loops::pnoise3(x, y, z, px, py, pz, out, n);
}
void pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n) {
    scalar_loops::pnoise4(x, y, z, w, px, py, pz, pw, out, n);
}

void snoise1(const float* x, float* out, std::size_t n) { scalar_loops::snoise1(x, out, n); }
void snoise2(const float* x, const float* y, float* out, std::size_t n) { scalar_loops::snoise2(x, y, out, n); }
void snoise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    scalar_loops::snoise3(x, y, z, out, n);
}
void snoise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    scalar_loops::snoise4(x, y, z, w, out, n);
}

// The default for one_angle stands only in batch.h, as C++ rejects one repeated here.
void srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
               std::size_t n, bool one_angle) {
    scalar_loops::srdnoise2(x, y, angle, out, dx, dy, n, one_angle);
}
void srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
               float* dy, float* dz, std::size_t n, bool one_angle) {
    scalar_loops::srdnoise3(x, y, z, angle, out, dx, dy, dz, n, one_angle);
}

// Index 0 is thus the only path, at once the first, which is the default, and the last, which
// batch.h promises is "scalar".
int path_count() { return 1; }
// The index is ignored; the literal has static storage, so callers must not free it.
const char* path_name(int) { return "scalar"; }
// Nothing to switch: the noises above consult no selection state.
void take_path(int) {}

}  // namespace batch
