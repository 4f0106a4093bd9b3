// The C interface of the fractal sums: the descriptor and the arrays
// checked, then the fractal core over the batch noises, a block of elements
// at a time (a grid a tile at a time).
#include <algorithm>

#include "fractal/fractal_sum.h"
#include "fractal_form.h"
#include "fractal_noise.h"
#include "shadeops/shadeops.h"
#include "status.h"

namespace {

using fractal::kBlock;
using fractal_noise::Positions;

// The drivers' own loops (the core's terms, the coordinates' scaling) run
// as AVX2 code where the processor has it: the same single-precision
// operations, without fused multiply-add, so the same bits. (clang takes
// no flatten on multiversioned functions, and ThreadSanitizer's runtime is
// not yet up when the copies' resolver runs, so those builds keep one copy.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SHADEOPS_WIDEST_LOOPS __attribute__((target_clones("avx2", "default"), flatten))
#else
#define SHADEOPS_WIDEST_LOOPS
#endif

// The sum of a block of positions; warp moves them first.
void sum_positions(const fractal_form::Form& form, Positions& positions, std::size_t m, const float* angle,
                   const float* width, float* out) {
    if (form.kind == fractal::Kind::Warp) positions.displace();
    fractal::sum(form.sum, positions, m, angle, width, out);
}

SHADEOPS_WIDEST_LOOPS void sum_arrays(const fractal_form::Form& form, const float* x, const float* y, const float* z, const float* angle,
                const float* width, float* out, std::size_t n) {
    const bool turns = form.sum.form.family == fractal::Family::Srdnoise;
    for (std::size_t first = 0; first < n; first += kBlock) {
        const std::size_t m = std::min(kBlock, n - first);
        Positions positions(form, m, x + first, y + first, z + first);
        sum_positions(form, positions, m, turns ? angle + first : nullptr, width ? width + first : nullptr,
                      out + first);
    }
}

// A grid in tiles, whole rows of x where they fit: of at most kTile samples
// where the octaves are grids, of kBlock where they are positions.
SHADEOPS_WIDEST_LOOPS void sum_grid(const fractal_form::Form& form, const float* x, std::size_t nx, const float* y, std::size_t ny,
              const float* z, std::size_t nz, float angle, const float* width, float* out) {
    using fractal_noise::kTile;
    const bool grids = fractal_noise::sums_grids(form);
    const std::size_t most = grids ? kTile : kBlock;
    const std::size_t tx = std::min(nx, most), ty = std::min(ny, most / tx), tz = std::min(nz, most / (tx * ty));
    float angles[kTile], widths[kTile], sums[kTile];
    std::fill_n(angles, most, angle);
    std::fill_n(widths, most, width ? *width : 0.0f);
    const bool turns = form.sum.form.family == fractal::Family::Srdnoise;
    for (std::size_t k0 = 0; k0 < nz; k0 += tz) {
        for (std::size_t j0 = 0; j0 < ny; j0 += ty) {
            for (std::size_t i0 = 0; i0 < nx; i0 += tx) {
                const std::size_t mx = std::min(tx, nx - i0), my = std::min(ty, ny - j0), mz = std::min(tz, nz - k0);
                const std::size_t m = mx * my * mz;
                if (grids) {
                    fractal_noise::Tile tile(form, x + i0, mx, y + j0, my, z + k0, mz);
                    fractal::sum<kTile>(form.sum, tile, m, turns ? angles : nullptr, width ? widths : nullptr, sums);
                } else {
                    Positions positions(form, m);
                    std::size_t e = 0;
                    for (std::size_t k = 0; k < mz; ++k) {
                        for (std::size_t j = 0; j < my; ++j) {
                            for (std::size_t i = 0; i < mx; ++i, ++e) {
                                positions.x[e] = x[i0 + i];
                                positions.y[e] = y[j0 + j];
                                positions.z[e] = z[k0 + k];
                            }
                        }
                    }
                    sum_positions(form, positions, m, turns ? angles : nullptr, width ? widths : nullptr, sums);
                }
                for (std::size_t r = 0; r < my * mz; ++r) {
                    const std::size_t j = j0 + r % my, k = k0 + r / my;
                    std::copy(sums + r * mx, sums + (r + 1) * mx, out + (k * ny + j) * nx + i0);
                }
            }
        }
    }
}

}  // namespace

extern "C" {

int shadeops_fractal(const shadeops_fractal_params* params, const float* x, const float* y, const float* z,
                     const float* angle, const float* width, float* out, size_t n) {
    if (!params) return SHADEOPS_NULL_POINTER;
    const bool turns = fractal_form::copy_of(*params).noise == SHADEOPS_SRDNOISE;
    fractal_form::Form form;
    const int parameters = fractal_form::read(*params, width != nullptr, form);
    return status::run(n, status::given(x, y, z, out) && (!turns || angle), parameters,
                       [&] { sum_arrays(form, x, y, z, angle, width, out, n); });
}

int shadeops_fractal_grid(const shadeops_fractal_params* params, const float* x, size_t nx, const float* y,
                          size_t ny, const float* z, size_t nz, float angle, const float* width, float* out) {
    if (!params) return SHADEOPS_NULL_POINTER;
    fractal_form::Form form;
    const int parameters = fractal_form::read(*params, width != nullptr, form);
    return status::run_grid({nx, ny, nz}, status::given(x, y, z, out), parameters,
                            [&] { sum_grid(form, x, nx, y, ny, z, nz, angle, width, out); });
}

}  // extern "C"
