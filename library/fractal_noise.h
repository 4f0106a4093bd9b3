// The noise sources the fractal core sums in the library: the batch noises
// over a block of positions, and the grid noises over a tile of a grid, whose
// octaves are again grids (each axis scaled alone). Each holds its own copy
// of the coordinates, which its octaves scale.
#pragma once

#include <cstddef>

#include "fractal/fractal_sum.h"
#include "fractal_form.h"

namespace fractal_noise {

using fractal::kBlock;

class Positions {
public:
    // count elements, at most kBlock; the coordinates are set by the caller.
    Positions(const fractal_form::Form& form, std::size_t count) : form_(form), count_(count) {}

    float x[kBlock], y[kBlock], z[kBlock];

    // warp: each position moved by the family's three-channel row there.
    void displace();
    void noise(int octave, const float* turn, float* a, float* b);
    void scale(float lacunarity);

private:
    const fractal_form::Form& form_;
    std::size_t count_;
};

class Tile {
public:
    // The tile of nx * ny * nz samples, at most kBlock, at the axes given.
    Tile(const fractal_form::Form& form, const float* x, std::size_t nx, const float* y, std::size_t ny,
         const float* z, std::size_t nz);

    void noise(int octave, const float* turn, float* a, float* b);
    void scale(float lacunarity);

private:
    const fractal_form::Form& form_;
    std::size_t n_[3];
    float axis_[3][kBlock];
};

// Whether the tiles of the form's grids are summed as grids: not warp, whose
// displaced positions are no grid, nor the cellular sums, whose search is
// the same position by position.
bool sums_grids(const fractal_form::Form& form);

}  // namespace fractal_noise
