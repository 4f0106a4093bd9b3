// The noise sources the fractal core sums in the library: the batch noises
// over a block of positions, and the grid noises over a tile of a grid, whose
// octaves are again grids (each axis scaled alone). Each holds its own copy
// of the coordinates, which its octaves scale. Defined in this header, so
// that the drivers (fractal.cpp) compile their loops into their own code.
#pragma once

#include <algorithm>
#include <cstddef>

#include "batch.h"
#include "channels.h"
#include "fractal/fractal_sum.h"
#include "fractal_form.h"
#include "grid.h"
#include "shadeops/shadeops.h"

namespace fractal_noise {

using fractal::kBlock;

// The most samples of a grid's tile: rows of x long enough, and enough of
// them, for an octave's grid kernel to share its x axis's work.
constexpr std::size_t kTile = 2048;

class Positions {
public:
    // count elements, at most kBlock, whose coordinates the caller sets in
    // x, y and z; or, with the arrays given, read from them until the first
    // scale writes the block's own (which saves copying them in).
    Positions(const fractal_form::Form& form, std::size_t count) : form_(form), count_(count), at_{x, y, z} {}
    Positions(const fractal_form::Form& form, std::size_t count, const float* x0, const float* y0, const float* z0)
        : form_(form), count_(count), at_{x0, y0, z0} {}

    float x[kBlock], y[kBlock], z[kBlock];

    // warp: each position moved by the family's three-channel row there.
    void displace();
    void noise(int octave, const float* turn, float* a, float* b);
    void scale(float lacunarity);

private:
    const fractal_form::Form& form_;
    std::size_t count_;
    const float* at_[3];  // the coordinates of the octave
};

class Tile {
public:
    // The tile of nx * ny * nz samples, at most kTile, at the axes given.
    Tile(const fractal_form::Form& form, const float* x, std::size_t nx, const float* y, std::size_t ny,
         const float* z, std::size_t nz);

    void noise(int octave, const float* turn, float* a, float* b);
    void scale(float lacunarity);

private:
    const fractal_form::Form& form_;
    std::size_t n_[3];
    float axis_[3][kTile];
};

// Whether the tiles of the form's grids are summed as grids: not warp, whose
// displaced positions are no grid.
inline bool sums_grids(const fractal_form::Form& form);

namespace detail {

inline void scale_all(const float* from, float* to, std::size_t n, float lacunarity) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i] * lacunarity;
}

}  // namespace detail

inline void Positions::displace() {
    float* own[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        if (at_[a] != own[a]) std::copy(at_[a], at_[a] + count_, own[a]);
        at_[a] = own[a];
    }
    // The family's three-channel row, as the rows' forms compute it.
    const auto noise3 = form_.sum.form.family == fractal::Family::Improvednoise ? batch::noise3 : batch::snoise3;
    float drift[3][kBlock];
    channels::three_channels<3>({x, y, z}, count_, [noise3](const float* const* p, float* out, std::size_t n) {
        noise3(p[0], p[1], p[2], out, n);
    }, drift);
    for (auto& channel : drift) channels::remap(channel, count_);
    fractal::displace(form_.amount, {drift[0], drift[1], drift[2]}, x, y, z, count_);
}

// The remapped rows' values, as the header reads them from the calls.
inline void Positions::noise(int octave, const float* turn, float* a, float* b) {
    const std::size_t n = count_;
    const float *px = at_[0], *py = at_[1], *pz = at_[2];
    int period[3];
    switch (form_.sum.form.family) {
    case fractal::Family::Improvednoise:
        if (form_.periodic && fractal_form::octave_periods(form_, octave, period)) {
            batch::pnoise3(px, py, pz, period[0], period[1], period[2], a, n);
        } else {
            batch::noise3(px, py, pz, a, n);
        }
        return channels::remap(a, n);
    case fractal::Family::Simplexnoise:
        batch::snoise3(px, py, pz, a, n);
        return channels::remap(a, n);
    case fractal::Family::Srdnoise:
        return batch::srdnoise3(px, py, pz, turn, a, nullptr, nullptr, nullptr, n);
    case fractal::Family::CellularF1:
        shadeops_cellularnoise(px, py, pz, a, nullptr, nullptr, n);
        return;
    case fractal::Family::CellularGap:
        shadeops_cellularnoise(px, py, pz, a, b, nullptr, n);
        return;
    }
}

inline void Positions::scale(float lacunarity) {
    float* own[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        detail::scale_all(at_[a], own[a], count_, lacunarity);
        at_[a] = own[a];
    }
}

inline Tile::Tile(const fractal_form::Form& form, const float* x, std::size_t nx, const float* y, std::size_t ny,
           const float* z, std::size_t nz)
    : form_(form), n_{nx, ny, nz} {
    std::copy(x, x + nx, axis_[0]);
    std::copy(y, y + ny, axis_[1]);
    std::copy(z, z + nz, axis_[2]);
}

inline void Tile::noise(int octave, const float* turn, float* a, float* b) {
    const float *x = axis_[0], *y = axis_[1], *z = axis_[2];
    const std::size_t nx = n_[0], ny = n_[1], nz = n_[2];
    int period[3];
    switch (form_.sum.form.family) {
    case fractal::Family::Improvednoise:
        if (form_.periodic && fractal_form::octave_periods(form_, octave, period)) {
            grid::pnoise3(x, nx, y, ny, z, nz, period[0], period[1], period[2], a);
        } else {
            grid::noise3(x, nx, y, ny, z, nz, a);
        }
        return channels::remap(a, nx * ny * nz);
    case fractal::Family::Simplexnoise:
        grid::snoise3(x, nx, y, ny, z, nz, a);
        return channels::remap(a, nx * ny * nz);
    case fractal::Family::Srdnoise:
        // One angle for the whole grid: every element's turn is the first's.
        return grid::srdnoise3(x, nx, y, ny, z, nz, turn[0], a, nullptr, nullptr, nullptr);
    case fractal::Family::CellularF1:
        shadeops_cellularnoise_grid(x, nx, y, ny, z, nz, a, nullptr, nullptr);
        return;
    case fractal::Family::CellularGap:
        shadeops_cellularnoise_grid(x, nx, y, ny, z, nz, a, b, nullptr);
        return;
    }
}

inline void Tile::scale(float lacunarity) {
    for (int a = 0; a < 3; ++a) detail::scale_all(axis_[a], axis_[a], n_[a], lacunarity);
}

inline bool sums_grids(const fractal_form::Form& form) { return form.kind != fractal::Kind::Warp; }

}  // namespace fractal_noise
