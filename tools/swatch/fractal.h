// Fractal sums of one noise row, as the shading-language header
// shadeops_fractal.h computes them: the same single-precision operations in
// the same order, over the same plug-in calls, so that a value swatch prints
// or renders is bit for bit what a renderer running the header computes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "binding.h"
#include "fractal/fractal_sum.h"
#include "host/frame.h"
#include "options.h"
#include "shadeops/fractal.h"

namespace swatch {

using FractalKind = fractal::Kind;

// The options, for the help of call and render (a literal, so that it joins
// theirs).
#define SWATCH_FRACTAL_HELP                                                                  \
    "fractal sums of the row, bit for bit as the shading-language header\n"                  \
    "shadeops_fractal.h computes them:\n"                                                    \
    "  --fractal KIND       fbm, turbulence, ridged or warp of float improvednoise(point)\n" \
    "                       or float simplexnoise(point); fbm, turbulence or ridged of\n"    \
    "                       float srdnoise(point, float); fbm of float cellularnoise(point);\n" \
    "                       edges of void cellularnoise(point, float, float)\n"              \
    "  --octaves N          octaves, fractional ones too (4)\n"                              \
    "  --lacunarity L       frequency factor from one octave to the next (2)\n"              \
    "  --gain G             amplitude factor from one octave to the next (0.5)\n"            \
    "  --offset O           ridged: the value ridges are measured from (1)\n"                \
    "  --amount A           warp: how far the point is displaced (0.5)\n"                    \
    "  --width W            the filter width of the _filtered forms (none: unfiltered)\n"      \
    "  --period N           fbm, turbulence or ridged of float improvednoise(point) that\n"    \
    "                       repeats every N units, for seamless tiles; needs a whole\n"       \
    "                       lacunarity of at least 2; computed by libshadeops whatever\n"     \
    "                       --engine says\n"

// What "--fractal" and its parameters ask for.
struct FractalOptions {
    std::optional<FractalKind> kind;  // empty: no fractal, the row itself
    float octaves = 4;
    float lacunarity = 2;
    float gain = 0.5f;
    float offset = 1;
    float amount = 0.5f;
    // The filter width of the _filtered forms; empty for the plain forms.
    std::optional<float> width;
    // "--width pixel": the pixel step of a render is the width.
    bool pixel_width = false;
    // --period: the tile size of a periodic sum; 0 for none.
    int period = 0;
    // The first fractal parameter given, to refuse it without --fractal.
    std::string first_parameter;
};

// Reads word and its value when word is a fractal option; returns whether it
// was one. Throws host::Error for a value it cannot read.
bool take_fractal_option(const std::string& word, Arguments& args, FractalOptions& options);

// Throws host::Error for a parameter given without --fractal, and for
// "--width pixel" where no pixel step exists (pixel_step false).
void check_fractal_options(const FractalOptions& options, bool pixel_step);

// The sum bound to a row and to its plug-in's other rows it needs.
class Fractal {
public:
    // Throws host::Error naming the rows the kind takes when the row is not
    // one of them. options.kind must be set, and pixel_width resolved.
    Fractal(const Binding& binding, const FractalOptions& options);

    // "improvednoise_fbm_filtered": the function of the header it computes.
    const std::string& function() const { return function_; }
    // "improvednoise_fbm_filtered(octaves 4.5, lacunarity 2, gain 0.5, width 0.01)"
    std::string describe() const;
    // The library's descriptor of the sum; its filter width is the options'.
    shadeops_fractal_params params() const;

    // Evaluates the sum; one per thread, since it holds the calls' storage.
    class Sampler {
    public:
        explicit Sampler(const Fractal& fractal);
        // The sum at the inputs a frame of the row holds: the point of slot 1
        // and, for srdnoise, the angle of slot 2.
        float at(const host::Frame& inputs);

    private:
        const Fractal& fractal_;
        host::Frame frame_;
        std::optional<host::Frame> drift_;
    };

private:
    const Binding& binding_;
    const host::Row* drift_row_ = nullptr;  // the three-channel row of warp
    fractal::Noise noise_ = fractal::Noise::Improvednoise;
    fractal::Sum sum_{};
    FractalOptions options_;
    std::string function_;
};

}  // namespace swatch
