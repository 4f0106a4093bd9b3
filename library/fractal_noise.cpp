/*
 * Evaluates one octave of noise for a fractal sum, either at a block of separate positions or over
 * a grid tile. scale multiplies the stored coordinates in place, so it has to run between one
 * octave's noise call and the next, with the octave index rising in step, or periodic noise would
 * pair its periods with the wrong coordinates. Warp's displacement overwrites the same
 * coordinates, and the octaves after it start from the moved positions.
 */
#include "fractal_noise.h"

#include <algorithm>

#include "batch.h"
#include "channels.h"
#include "grid.h"
#include "shadeops/shadeops.h"

namespace fractal_noise {
namespace {

using fractal::Family;

void scale_all(float* v, std::size_t n, float lacunarity) {
    for (std::size_t i = 0; i < n; ++i) v[i] = v[i] * lacunarity;
}

}  // namespace

void Positions::displace() {
    float drift[3 * kBlock];
    const auto row = form_.sum.form.family == Family::Improvednoise ? shadeops_improvednoise3 : shadeops_simplexnoise3;
    // The whole drift is computed before any coordinate moves, so the three channels are all taken
    // at the undisplaced positions.
    row(x, y, z, 3, drift, count_);
    fractal::displace(form_.amount, drift, x, y, z, count_);
}

// The remapped rows' values, as the header reads them from the calls.
void Positions::noise(int octave, const float* turn, float* a, float* b) {
    const std::size_t n = count_;
    int period[3];
    switch (form_.sum.form.family) {
    case Family::Improvednoise:
        // period is filled only when the form is periodic, and a false result means that every
        // axis has outgrown int, where plain noise serves instead.
        if (form_.periodic && fractal_form::octave_periods(form_, octave, period)) {
            batch::pnoise3(x, y, z, period[0], period[1], period[2], a, n);
        } else {
            batch::noise3(x, y, z, a, n);
        }
        return channels::remap(a, n);
    case Family::Simplexnoise:
        batch::snoise3(x, y, z, a, n);
        return channels::remap(a, n);
    case Family::Srdnoise:
        return batch::srdnoise3(x, y, z, turn, a, nullptr, nullptr, nullptr, n);
    case Family::CellularF1:
        shadeops_cellularnoise(x, y, z, a, nullptr, nullptr, n);
        return;
    case Family::CellularGap:
        // Of the families here only this one writes b; the others leave it as it was.
        shadeops_cellularnoise(x, y, z, a, b, nullptr, n);
        return;
    }
}

void Positions::scale(float lacunarity) {
    scale_all(x, count_, lacunarity);
    scale_all(y, count_, lacunarity);
    scale_all(z, count_, lacunarity);
}

// The axes are copied, but the form is held by reference and must outlive the tile. Each axis
// needs at most kTile entries to fit its array.
Tile::Tile(const fractal_form::Form& form, const float* x, std::size_t nx, const float* y, std::size_t ny,
           const float* z, std::size_t nz)
    : form_(form), n_{nx, ny, nz} {
    std::copy(x, x + nx, axis_[0]);
    std::copy(y, y + ny, axis_[1]);
    std::copy(z, z + nz, axis_[2]);
}

void Tile::noise(int octave, const float* turn, float* a, float*) {
    const float *x = axis_[0], *y = axis_[1], *z = axis_[2];
    const std::size_t nx = n_[0], ny = n_[1], nz = n_[2];
    int period[3];
    switch (form_.sum.form.family) {
    case Family::Improvednoise:
        if (form_.periodic && fractal_form::octave_periods(form_, octave, period)) {
            grid::pnoise3(x, nx, y, ny, z, nz, period[0], period[1], period[2], a);
        } else {
            grid::noise3(x, nx, y, ny, z, nz, a);
        }
        return channels::remap(a, nx * ny * nz);
    case Family::Simplexnoise:
        grid::snoise3(x, nx, y, ny, z, nz, a);
        return channels::remap(a, nx * ny * nz);
    case Family::Srdnoise:
        // One angle for the whole grid: every element's turn is the first's.
        return grid::srdnoise3(x, nx, y, ny, z, nz, turn[0], a, nullptr, nullptr, nullptr);
    default:
        return;  // summed by position (sums_grids)
    }
}

void Tile::scale(float lacunarity) {
    // Scaling the axes scales the whole grid: a tile of 64 * 8 * 4 = 2048 samples takes 76
    // multiplications.
    for (int a = 0; a < 3; ++a) scale_all(axis_[a], n_[a], lacunarity);
}

bool sums_grids(const fractal_form::Form& form) {
    const Family f = form.sum.form.family;
    return form.kind != fractal::Kind::Warp && f != Family::CellularF1 && f != Family::CellularGap;
}

}  // namespace fractal_noise
