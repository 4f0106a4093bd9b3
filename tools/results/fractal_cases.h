// The fractal sums whose results are pinned: every function of the
// shading-language header shadeops_fractal.h, the _filtered forms included,
// over a few parameter sets each (fractional octaves, a lacunarity that is
// not a power of two, inexact gains, widths that keep, fade and remove
// octaves, a NaN width, and octave counts that give 0).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace results {

struct FractalCase {
    std::string function;  // the header's name: "improvednoise_fbm_filtered"
    int kind = 0;          // SHADEOPS_FBM ... of shadeops/fractal.h
    int noise = 0;         // SHADEOPS_IMPROVEDNOISE ...
    float octaves = 4, lacunarity = 2, gain = 0.5f, offset = 1, amount = 0.5f;
    std::optional<float> width;  // the _filtered forms only

    // The arguments of a call: the point, then the angle of srdnoise.
    int argument_count() const;
    // The function and the parameters it takes: "improvednoise_ridged octaves
    // 4.5 lacunarity 2 gain 0.5 offset 1".
    std::string name() const;
};

std::vector<FractalCase> fractal_cases();

}  // namespace results
