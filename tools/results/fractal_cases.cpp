/*
 * Builds the fixed list of fractal sums to pin by crossing a table of functions with two tables of
 * parameter sets, one without a filter width and one with. fractal_cases walks the tables in
 * order, and case_of turns each pairing into a self-contained FractalCase, whose name is put
 * together from its own fields. With 13 functions and 7 sets of each sort that makes 182 cases.
 */
#include "fractal_cases.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shadeops/fractal.h"

namespace results {
namespace {

// The shortest text that reads back as the value.
std::string text_of(float f) {
    // NaN equals nothing, itself included, so the round trip below could never succeed for it.
    if (std::isnan(f)) return "nan";
    char buffer[32];
    // Nine significant digits tell any two singles apart, so the last pass reads back even where
    // no shorter one does; 0.1f already stops at six digits, as "0.1".
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(f));
        if (std::strtof(buffer, nullptr) == f) break;
    }
    return buffer;
}

struct Function {
    const char* name;
    int kind, noise;
};

constexpr Function kFunctions[] = {
    {"improvednoise_fbm", SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE},
    {"improvednoise_turbulence", SHADEOPS_TURBULENCE, SHADEOPS_IMPROVEDNOISE},
    {"improvednoise_ridged", SHADEOPS_RIDGED, SHADEOPS_IMPROVEDNOISE},
    {"improvednoise_warp", SHADEOPS_WARP, SHADEOPS_IMPROVEDNOISE},
    {"simplexnoise_fbm", SHADEOPS_FBM, SHADEOPS_SIMPLEXNOISE},
    {"simplexnoise_turbulence", SHADEOPS_TURBULENCE, SHADEOPS_SIMPLEXNOISE},
    {"simplexnoise_ridged", SHADEOPS_RIDGED, SHADEOPS_SIMPLEXNOISE},
    {"simplexnoise_warp", SHADEOPS_WARP, SHADEOPS_SIMPLEXNOISE},
    {"srdnoise_fbm", SHADEOPS_FBM, SHADEOPS_SRDNOISE},
    {"srdnoise_turbulence", SHADEOPS_TURBULENCE, SHADEOPS_SRDNOISE},
    {"srdnoise_ridged", SHADEOPS_RIDGED, SHADEOPS_SRDNOISE},
    {"cellularnoise_fbm", SHADEOPS_FBM, SHADEOPS_CELLULARNOISE},
    {"cellularnoise_edges_fbm", SHADEOPS_EDGES, SHADEOPS_CELLULARNOISE},
};

const float kNaN = std::nanf("");

// The tables below fill this by position: {4.5f, 2, 0.5f, 1, 0.5f} is 4.5 octaves, lacunarity 2,
// gain 0.5, offset 1, amount 0.5.
struct Parameters {
    float octaves, lacunarity, gain, offset, amount;
};

// The plain forms' sets; the last three give 0.
const Parameters kPlain[] = {
    {4.5f, 2, 0.5f, 1, 0.5f},
    {0.3f, 1.9f, 0.6f, 0.9f, 0.7f},
    {6, 1.9f, 0.6f, 0.9f, 0.7f},
    {40, 1.1f, 0.9f, 1.2f, 0.3f},  // 32 octaves, the last nearly as strong as the first
    {0, 2, 0.5f, 1, 0.5f},
    {-1.5f, 2, 0.5f, 1, 0.5f},
    {kNaN, 2, 0.5f, 1, 0.5f},
};

// The filtered forms' sets with their widths: from 0.1 the third octave
// fades and the fourth is removed; 1 removes every octave; NaN filters
// nothing.
struct Filtered {
    Parameters parameters;
    float width;
};
const Filtered kFiltered[] = {
    {{4.5f, 2, 0.5f, 1, 0.5f}, 0.01f},
    {{4.5f, 2, 0.5f, 1, 0.5f}, 0.1f},
    {{4.5f, 2, 0.5f, 1, 0.5f}, 1},
    {{4.5f, 2, 0.5f, 1, 0.5f}, kNaN},
    {{6, 1.9f, 0.6f, 0.9f, 0.7f}, 0.05f},
    {{3.3f, 1.9f, 0.6f, 1.1f, 0.7f}, 0.3f},  // the first octave fades already
    {{-1, 2, 0.5f, 1, 0.5f}, 0.1f},
};

// Whether a width is present, not its value, makes the case a filtered one: a NaN width still gets
// the "_filtered" name, and only nullopt gives the plain form.
FractalCase case_of(const Function& f, const Parameters& p, std::optional<float> width) {
    FractalCase c;
    c.function = std::string(f.name) + (width ? "_filtered" : "");
    c.kind = f.kind;
    c.noise = f.noise;
    c.octaves = p.octaves;
    c.lacunarity = p.lacunarity;
    c.gain = p.gain;
    c.offset = p.offset;
    c.amount = p.amount;
    c.width = width;
    return c;
}

}  // namespace

int FractalCase::argument_count() const { return noise == SHADEOPS_SRDNOISE ? 4 : 3; }

// The amount is named for warps only and the offset for ridged sums only, though every case
// carries both.
std::string FractalCase::name() const {
    std::string text = function;
    if (kind == SHADEOPS_WARP) text += " amount " + text_of(amount);
    text += " octaves " + text_of(octaves) + " lacunarity " + text_of(lacunarity) + " gain " + text_of(gain);
    if (kind == SHADEOPS_RIDGED) text += " offset " + text_of(offset);
    if (width) text += " width " + text_of(*width);
    return text;
}

// The order matters to callers that seed each case by its position: a set added to kPlain moves
// every case after it, while a function added at the end of kFunctions moves none.
std::vector<FractalCase> fractal_cases() {
    std::vector<FractalCase> cases;
    for (const Function& f : kFunctions) {
        for (const Parameters& p : kPlain) cases.push_back(case_of(f, p, std::nullopt));
        for (const Filtered& w : kFiltered) cases.push_back(case_of(f, w.parameters, w.width));
    }
    return cases;
}

}  // namespace results
