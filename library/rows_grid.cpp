// The improvednoise and simplexnoise rows over grids. Channel 0 is the bare
// grid form; the shifted axes of channels 1 and 2 are again a grid, taken a
// row of x at a time so that its buffers stay on the stack.
#include <algorithm>

#include "channels.h"
#include "grid.h"
#include "shadeops/shadeops.h"
#include "status.h"

namespace {

using channels::kBlock;

// Grid(axes, lengths, out) is a bare grid form of Dim axes.
template <int Dim, class Grid>
void channel_grid(const float* const (&axis)[Dim], const std::size_t (&length)[Dim], std::size_t count, int k_count,
                  float* out, Grid grid) {
    if (k_count == 1) {
        grid(axis, length, out);
        channels::remap(out, count);
        return;
    }
    const std::size_t nx = length[0];
    const std::size_t rows = count / nx;
    std::size_t index[Dim] = {};
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t first = 0; first < nx; first += kBlock) {
            const std::size_t m = std::min(kBlock, nx - first);
            std::size_t block_length[Dim];
            std::fill_n(block_length, Dim, std::size_t{1});
            block_length[0] = m;
            float value[3][kBlock];
            float xs[kBlock];
            float rest[Dim];
            for (int k = 0; k < 3; ++k) {
                const float* at[Dim];
                at[0] = axis[0] + first;
                if (k > 0) {
                    channels::shift(at[0], m, k, 0, xs);
                    at[0] = xs;
                }
                for (int a = 1; a < Dim; ++a) {
                    rest[a] = channels::shifted(axis[a][index[a]], k, a);
                    at[a] = &rest[a];
                }
                grid(at, block_length, value[k]);
            }
            channels::interleave(value, m, out + 3 * (r * nx + first));
        }
        for (int a = 1; a < Dim && ++index[a] == length[a]; ++a) index[a] = 0;
    }
}

template <int Dim, class Grid>
int checked_grid(const float* const (&axis)[Dim], const std::size_t (&length)[Dim], int k_count, float* out,
                 Grid grid) {
    std::size_t count = 0;
    bool fits = true;
    if constexpr (Dim == 2) fits = status::grid_count(count, length[0], length[1]);
    if constexpr (Dim == 3) fits = status::grid_count(count, length[0], length[1], length[2]);
    if constexpr (Dim == 4) fits = status::grid_count(count, length[0], length[1], length[2], length[3]);
    bool given = out != nullptr;
    for (const float* a : axis) given = given && a != nullptr;
    return status::run_grid(fits, count, given, channels::check(k_count, count),
                            [&] { channel_grid<Dim>(axis, length, count, k_count, out, grid); });
}

using A = const float* const*;
using N = const std::size_t*;

}  // namespace

extern "C" {

int shadeops_improvednoise2_grid(const float* x, size_t nx, const float* y, size_t ny, int channels, float* out) {
    return checked_grid<2>({x, y}, {nx, ny}, channels, out,
                           [](A a, N n, float* o) { grid::noise2(a[0], n[0], a[1], n[1], o); });
}
int shadeops_improvednoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                                 int channels, float* out) {
    return checked_grid<3>({x, y, z}, {nx, ny, nz}, channels, out,
                           [](A a, N n, float* o) { grid::noise3(a[0], n[0], a[1], n[1], a[2], n[2], o); });
}
int shadeops_improvednoise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                                 const float* w, size_t nw, int channels, float* out) {
    return checked_grid<4>({x, y, z, w}, {nx, ny, nz, nw}, channels, out, [](A a, N n, float* o) {
        grid::noise4(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], o);
    });
}

int shadeops_simplexnoise2_grid(const float* x, size_t nx, const float* y, size_t ny, int channels, float* out) {
    return checked_grid<2>({x, y}, {nx, ny}, channels, out,
                           [](A a, N n, float* o) { grid::snoise2(a[0], n[0], a[1], n[1], o); });
}
int shadeops_simplexnoise3_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                                int channels, float* out) {
    return checked_grid<3>({x, y, z}, {nx, ny, nz}, channels, out,
                           [](A a, N n, float* o) { grid::snoise3(a[0], n[0], a[1], n[1], a[2], n[2], o); });
}
int shadeops_simplexnoise4_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                                const float* w, size_t nw, int channels, float* out) {
    return checked_grid<4>({x, y, z, w}, {nx, ny, nz, nw}, channels, out, [](A a, N n, float* o) {
        grid::snoise4(a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3], o);
    });
}

}  // extern "C"
