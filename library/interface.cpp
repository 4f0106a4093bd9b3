// The C interface: every function checks that the arrays it must be given
// are there, then hands the batch to the batch path.
#include "shadeops/shadeops.h"

#include "batch.h"
#include "status.h"

namespace {

// Bumped whenever any result bit of any function changes.
constexpr int kResultsVersion = 1;

using status::given;
using status::periods;
using status::run;

}  // namespace

extern "C" {

const char* shadeops_version(void) { return SHADEOPS_LIBRARY_VERSION; }
int shadeops_results_version(void) { return kResultsVersion; }

// Whole vectors go through the kernel and the remainder through the scalar loop: with 8 lanes and
// n = 19, 16 points are vector work and 3 scalar. Loads and stores are unaligned, so the arrays
// need no vector alignment.
int shadeops_noise1(const float* x, float* out, size_t n) {
    // The lambda captures the parameters by reference, so it may only be called before this
    // function returns.
    return run(n, given(x, out), [&] { batch::noise1(x, out, n); });
}
// From two axes on, the kernels work in groups of four vectors: with 8 lanes and n = 70, 64 points
// go in groups and 6 to the scalar loop.
int shadeops_noise2(const float* x, const float* y, float* out, size_t n) {
    return run(n, given(x, y, out), [&] { batch::noise2(x, y, out, n); });
}
int shadeops_noise3(const float* x, const float* y, const float* z, float* out, size_t n) {
    return run(n, given(x, y, z, out), [&] { batch::noise3(x, y, z, out, n); });
}
int shadeops_noise4(const float* x, const float* y, const float* z, const float* w, float* out, size_t n) {
    return run(n, given(x, y, z, w, out), [&] { batch::noise4(x, y, z, w, out, n); });
}

// The period wraps cells, not coordinates: with px = 4, x = 3.5 lies between cells 3 and 4, and
// cell 4 wraps to cell 0, which closes the repeat.
int shadeops_pnoise1(const float* x, int px, float* out, size_t n) {
    return run(n, given(x, out), periods({px}), [&] { batch::pnoise1(x, px, out, n); });
}
int shadeops_pnoise2(const float* x, const float* y, int px, int py, float* out, size_t n) {
    return run(n, given(x, y, out), periods({px, py}), [&] { batch::pnoise2(x, y, px, py, out, n); });
}
int shadeops_pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out,
                     size_t n) {
    return run(n, given(x, y, z, out), periods({px, py, pz}), [&] { batch::pnoise3(x, y, z, px, py, pz, out, n); });
}
// Periods pair with the axes by position. Cells are cut to eight bits after the wrap, so with a
// period of 300 cells 0 and 256 hash alike.
int shadeops_pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
                     float* out, size_t n) {
    return run(n, given(x, y, z, w, out), periods({px, py, pz, pw}), [&] { batch::pnoise4(x, y, z, w, px, py, pz, pw, out, n); });
}

int shadeops_snoise1(const float* x, float* out, size_t n) {
    return run(n, given(x, out), [&] { batch::snoise1(x, out, n); });
}
int shadeops_snoise2(const float* x, const float* y, float* out, size_t n) {
    return run(n, given(x, y, out), [&] { batch::snoise2(x, y, out, n); });
}
int shadeops_snoise3(const float* x, const float* y, const float* z, float* out, size_t n) {
    return run(n, given(x, y, z, out), [&] { batch::snoise3(x, y, z, out, n); });
}
int shadeops_snoise4(const float* x, const float* y, const float* z, const float* w, float* out, size_t n) {
    return run(n, given(x, y, z, w, out), [&] { batch::snoise4(x, y, z, w, out, n); });
}

int shadeops_worley(const double* x, const double* y, const double* z, double* f1, double* f2, uint32_t* id,
                    size_t n) {
    // f2 and id are left out of the check, so either may reach batch::worley as null.
    return run(n, given(x, y, z, f1), [&] { batch::worley(x, y, z, f1, f2, id, n); });
}

// Derivatives are wanted when any derivative array is given; then all must be.
int shadeops_srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
                       size_t n) {
    const bool derivatives = dx || dy;
    // With dx given and dy null the check fails; with both null it rests on the first four arrays
    // alone.
    return run(n, given(x, y, angle, out) && (!derivatives || given(dx, dy)),
               [&] { batch::srdnoise2(x, y, angle, out, dx, dy, n); });
}
int shadeops_srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
                       float* dy, float* dz, size_t n) {
    const bool derivatives = dx || dy || dz;
    // One derivative array commits the caller to all three: dx and dz without dy fail the check.
    return run(n, given(x, y, z, angle, out) && (!derivatives || given(dx, dy, dz)),
               [&] { batch::srdnoise3(x, y, z, angle, out, dx, dy, dz, n); });
}

}  // extern "C"
