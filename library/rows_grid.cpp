// The improvednoise and simplexnoise rows over grids. Channel 0 is the bare
// grid form; the shifted axes of channels 1 and 2 are again a grid, taken a
// tile at a time so that its buffers stay on the stack.
#include <algorithm>

#include "channels.h"
#include "grid.h"
#include "shadeops/shadeops.h"
#include "status.h"

namespace {

// Samples per tile of the three channels' grids, on the stack.
constexpr std::size_t kTile = 2048;

// Grid(axes, lengths, out) is a bare grid form of Dim axes. Three channels
// are taken a tile at a time, whole rows of x where they fit, each channel's
// tile a grid of the tile's shifted axes.
template <int Dim, class Grid>
void channel_grid(const float* const (&axis)[Dim], const std::size_t (&length)[Dim], std::size_t count, int k_count,
                  float* out, Grid grid) {
    if (k_count == 1) {
        grid(axis, length, out);
        channels::remap(out, count);
        return;
    }
    // The tile's length on each axis: as much of the axis as the axes
    // before it leave room for.
    std::size_t tile[Dim];
    std::size_t room = kTile;
    for (int a = 0; a < Dim; ++a) {
        tile[a] = std::max<std::size_t>(1, std::min(length[a], room));
        room /= tile[a];
    }
    float value[3][kTile];
    float shifted[kTile + Dim];  // the tile's part of every axis, one after another
    std::size_t first[Dim] = {};
    for (;;) {
        std::size_t part[Dim];
        std::size_t rows = 1;
        for (int a = 0; a < Dim; ++a) {
            part[a] = std::min(tile[a], length[a] - first[a]);
            if (a > 0) rows *= part[a];
        }
        for (int k = 0; k < 3; ++k) {
            const float* at[Dim];
            float* next = shifted;
            for (int a = 0; a < Dim; ++a) {
                at[a] = axis[a] + first[a];
                if (k > 0) {
                    channels::shift(at[a], part[a], k, a, next);
                    at[a] = next;
                    next += part[a];
                }
            }
            grid(at, part, value[k]);
        }
        // Row r of the tile is a run of x in the output.
        for (std::size_t r = 0; r < rows; ++r) {
            std::size_t offset = first[0], stride = length[0], rest = r;
            for (int a = 1; a < Dim; ++a) {
                offset += (first[a] + rest % part[a]) * stride;
                rest /= part[a];
                stride *= length[a];
            }
            channels::interleave(value, r * part[0], part[0], out + 3 * offset);
        }
        int a = 0;
        for (; a < Dim; ++a) {
            first[a] += tile[a];
            if (first[a] < length[a]) break;
            first[a] = 0;
        }
        if (a == Dim) return;
    }
}

template <int Dim, class Grid>
int checked_grid(const float* const (&axis)[Dim], const std::size_t (&length)[Dim], int k_count, float* out,
                 Grid grid) {
    std::size_t count = 0;
    const bool fits = status::grid_count(count, length, Dim);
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
