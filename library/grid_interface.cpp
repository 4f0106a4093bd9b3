// The C interface of the grid forms: the arrays that must be given, the
// element count, the periods; then the grid driver.
#include "shadeops/shadeops.h"

#include "grid.h"
#include "status.h"

namespace {

using status::given;
using status::periods;
using status::run_grid;

}  // namespace

extern "C" {

// The kernel call is passed as a lambda, so the counts, the array check and the status reach
// run_grid before anything is computed. It captures by reference and is therefore valid only until
// this function returns.
int shadeops_noise2_grid(const float* x, size_t nx, const float* y, size_t ny, float* out) {
    return run_grid({nx, ny}, given(x, y, out), SHADEOPS_OK, [&] { grid::noise2(x, nx, y, ny, out); });
}
int shadeops_noise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                         float* out) {
    return run_grid({nx, ny, nz}, given(x, y, z, out), SHADEOPS_OK, [&] { grid::noise3(x, nx, y, ny, z, nz, out); });
}
int shadeops_noise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                         const float* w, size_t nw, float* out) {
    return run_grid({nx, ny, nz, nw}, given(x, y, z, w, out), SHADEOPS_OK,
                    [&] { grid::noise4(x, nx, y, ny, z, nz, w, nw, out); });
}

int shadeops_pnoise2_grid(const float* x, size_t nx, const float* y, size_t ny, int px, int py, float* out) {
    // The result of periods stands where the forms without periods pass SHADEOPS_OK. It is an
    // ordinary argument, worked out before run_grid is entered, whatever given finds.
    return run_grid({nx, ny}, given(x, y, out), periods({px, py}), [&] { grid::pnoise2(x, nx, y, ny, px, py, out); });
}
int shadeops_pnoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz, int px,
                          int py, int pz, float* out) {
    return run_grid({nx, ny, nz}, given(x, y, z, out), periods({px, py, pz}),
                    [&] { grid::pnoise3(x, nx, y, ny, z, nz, px, py, pz, out); });
}
int shadeops_pnoise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                          const float* w, size_t nw, int px, int py, int pz, int pw, float* out) {
    // One period per axis, in the order of the counts; both lists must keep the order x, y, z, w
    // that grid::pnoise4 takes.
    return run_grid({nx, ny, nz, nw}, given(x, y, z, w, out), periods({px, py, pz, pw}),
                    [&] { grid::pnoise4(x, nx, y, ny, z, nz, w, nw, px, py, pz, pw, out); });
}

int shadeops_snoise2_grid(const float* x, size_t nx, const float* y, size_t ny, float* out) {
    return run_grid({nx, ny}, given(x, y, out), SHADEOPS_OK, [&] { grid::snoise2(x, nx, y, ny, out); });
}
int shadeops_snoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                          float* out) {
    return run_grid({nx, ny, nz}, given(x, y, z, out), SHADEOPS_OK, [&] { grid::snoise3(x, nx, y, ny, z, nz, out); });
}
int shadeops_snoise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                          const float* w, size_t nw, float* out) {
    return run_grid({nx, ny, nz, nw}, given(x, y, z, w, out), SHADEOPS_OK,
                    [&] { grid::snoise4(x, nx, y, ny, z, nz, w, nw, out); });
}

int shadeops_worley_grid(const double* x, size_t nx, const double* y, size_t ny, const double* z, size_t nz,
                         double* f1, double* f2, uint32_t* id) {
    // Only f1 is required among the outputs. f2 and id are left out of the check because each may
    // be null independently of the other, and the driver passes that null on.
    return run_grid({nx, ny, nz}, given(x, y, z, f1), SHADEOPS_OK,
                    [&] { grid::worley(x, nx, y, ny, z, nz, f1, f2, id); });
}

// Derivatives are wanted when any derivative array is given; then all must be.
int shadeops_srdnoise2_grid(const float* x, size_t nx, const float* y, size_t ny, float angle, float* out,
                            float* dx, float* dy) {
    // True as soon as one array is given, so that a partial set is caught by the check below: dx
    // without dy makes this true and then fails given(dx, dy).
    const bool derivatives = dx || dy;
    // With both derivative arrays null, !derivatives is true and the second test is skipped, so
    // out alone is enough. The angle is not part of any check here.
    return run_grid({nx, ny}, given(x, y, out) && (!derivatives || given(dx, dy)), SHADEOPS_OK,
                    [&] { grid::srdnoise2(x, nx, y, ny, angle, out, dx, dy); });
}
int shadeops_srdnoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                            float angle, float* out, float* dx, float* dy, float* dz) {
    // All three take part, since a caller may give just one: with only dz set this is true, and
    // the missing dx and dy fail the check.
    const bool derivatives = dx || dy || dz;
    return run_grid({nx, ny, nz}, given(x, y, z, out) && (!derivatives || given(dx, dy, dz)), SHADEOPS_OK,
                    [&] { grid::srdnoise3(x, nx, y, ny, z, nz, angle, out, dx, dy, dz); });
}

}  // extern "C"
