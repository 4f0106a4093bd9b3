// Fractal sums: swatch's sums against a plain loop written from the header's
// formulas, bit for bit, for every kind over every family it takes; closed
// forms where the loop has one or no octave left; the tool's call and render;
// the header's table of functions and its means.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include "binding.h"
#include "fractal.h"
#include "support/plugins.h"
#include "support/swatch.h"

#ifdef SWATCH_WITH_OPENEXR
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#endif

namespace {

using namespace testing_support;
using swatch::FractalKind;

// How a row's call becomes the octave's noise.
enum class Read { Remapped, Signed, F1, Gap };

// One noise call and what the sums need to know about it: how to turn its result into n, the mean
// that removed octaves fade to, and the kinds it is tested with.
struct Form {
    const char* plugin;
    const char* call;
    Read read;
    float mean;
    std::vector<FractalKind> kinds;
};

// Later tests pick entries by index, so the order matters; the render test, for example, takes
// kForms[2] as srdnoise. Warp is listed only for calls that have a "vector" counterpart, because
// reference() derives that call from this string.
const Form kForms[] = {
    {"latticeops", "float improvednoise(point)", Read::Remapped, IMPROVEDNOISE_ABS_MEAN,
     {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged, FractalKind::Warp}},
    {"trigridops", "float simplexnoise(point)", Read::Remapped, SIMPLEXNOISE_ABS_MEAN,
     {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged, FractalKind::Warp}},
    {"swirlops", "float srdnoise(point, float)", Read::Signed, SRDNOISE_ABS_MEAN,
     {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged}},
    {"featureops", "float cellularnoise(point)", Read::F1, CELLULARNOISE_F1_MEAN, {FractalKind::Fbm}},
    {"featureops", "void cellularnoise(point, float, float)", Read::Gap, CELLULARNOISE_EDGES_MEAN,
     {FractalKind::Edges}},
};

// Indexed by the enum's numeric value, so the names must stay in the order of FractalKind's
// enumerators. They also serve as the argument of --fractal.
const char* kKindNames[] = {"fbm", "turbulence", "ridged", "warp", "edges"};
const char* name_of(FractalKind kind) { return kKindNames[static_cast<int>(kind)]; }

// An absent width and a width of 0 are different cases: the first means the unfiltered function,
// the second the filtered one with nothing faded at that width. Only Ridged reads offset and only
// Warp reads amount.
struct Params {
    float octaves, lacunarity, gain, offset, amount;
    std::optional<float> width;
};

// Must stay above kParams: objects in one file are initialized in the order of their definitions,
// and the table copies this value.
const float kNaN = std::nanf("");
const float kInf = INFINITY;

const Params kParams[] = {
    {4.5f, 2, 0.5f, 1, 0.5f, std::nullopt},    // a half octave last
    {3.3f, 1.9f, 0.5f, 0.8f, 0.7f, std::nullopt},
    {4.3f, 1.9f, 0.6f, 1, 0.5f, std::nullopt},   // amplitudes inexact
    {3.3f, 2, 1.7f, 1, 0.5f, std::nullopt},      // finer octaves stronger: their rounding shows
    {4.4f, 1.9f, 1.3f, 1.1f, 0.5f, 0.06f},
    {6, 2, 0.5f, 1, 0.5f, 0.05f},              // octave 4 fades, 5 and 6 are removed
    {5.7f, 1.9f, 0.5f, 1.2f, 0.5f, 0.1f},      // octave 3 fades, the fraction last is removed
    {3, 2, 0.5f, 1, 0.5f, 0.3f},               // the first octave fades already
    {2.5f, 2, 0.5f, 1, 0.5f, 0.0f},            // filtered, nothing removed
    {3.6f, 2, 0.55f, 1.1f, 0.5f, 0.08f},       // the fraction last fades, amplitudes inexact
    {kInf, 2, 0.5f, 1, 0.5f, std::nullopt},    // 32 octaves
    {40, 1.1f, 1, 1, 0.5f, std::nullopt},      // 32 octaves, the last as strong as the first
    {0, 2, 0.5f, 1, 0.5f, std::nullopt},
    {-2, 2, 0.5f, 1, 0.5f, 0.1f},
    {kNaN, 2, 0.5f, 1, 0.5f, std::nullopt},
    {-kInf, 2, 0.5f, 1, 0.5f, std::nullopt},
    {3, kNaN, 0.5f, 1, 0.5f, 0.1f},
    {3, 2, kNaN, kNaN, kNaN, kNaN},            // a NaN width filters nothing
    {3, 2, 0.5f, 1, 0.5f, kInf},               // every octave removed
    {3, 2, 0.5f, 1, 0.5f, -1},
    {3, 0, 0.5f, 1, 0.5f, 0.2f},
    {2.5f, 2, 3e38f, 1, 0.5f, std::nullopt},   // the amplitude overflows
};

struct Place {
    float p[3];
    float angle;  // srdnoise only
};

const Place kPlaces[] = {
    {{0.3f, 0.7f, 1.1f}, 0.5f},
    {{-2.25f, 5.5f, 0.125f}, -1.25f},
    {{12.7f, -3.3f, 40.1f}, 3.0f},
    {{0.61f, -0.17f, 2.93f}, 0.1f},
    {{-7.4f, 1.35f, -0.55f}, -2.5f},
    {{101.3f, 57.9f, -33.3f}, 6.0f},
};

// The signed noise of the form at q, as the header reads it from the call.
float noise(const Form& form, const float* q, float angle) {
    // The frame takes the point's three values first and then, for srdnoise alone, the angle.
    const host::Row& r = row(form.plugin, form.call);
    std::vector<float> values(q, q + 3);
    if (form.read == Read::Signed) values.push_back(angle);
    host::Frame frame = frame_for(r, values);
    frame.call(r.entry);
    // A remapped result in 0..1 is stretched back to -1..1, so 0.75 becomes 0.5 and 0.25 becomes
    // -0.5. For Gap the point is slot 1, F1 slot 2 and F2 slot 3, so the difference is F2 - F1.
    switch (form.read) {
    case Read::Remapped:
        return 2.0f * frame.slot(0)[0] - 1.0f;
    case Read::Signed:
    case Read::F1:
        return frame.slot(0)[0];
    case Read::Gap:
        return frame.slot(3)[0] - frame.slot(2)[0];
    }
    return 0;
}

// A NaN passes through unchanged, since both comparisons with it are false and std::max and
// std::min then return their first argument. That is why the filter tests its width for NaN before
// calling this.
float clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// The sum as the formulas give it, one operation at a time, left to right.
float reference(const Form& form, FractalKind kind, const Place& place, const Params& k) {
    float p[3] = {place.p[0], place.p[1], place.p[2]};
    // Warp moves the point once, then continues as Fbm. Replacing the leading "float" turns "float
    // improvednoise(point)" into "vector improvednoise(point)", whose three components are read at
    // the unmoved point, stretched to -1..1 and scaled by amount.
    if (kind == FractalKind::Warp) {
        std::string drift = form.call;
        drift.replace(0, 5, "vector");
        const std::vector<float> d = call(row(form.plugin, drift), {p[0], p[1], p[2]});
        for (int i = 0; i < 3; ++i) p[i] = p[i] + k.amount * (2 * d[i] - 1);
        kind = FractalKind::Fbm;
    }
    // These two noises are not centred on zero, so their removed octaves must leave the mean
    // behind even in a plain Fbm sum.
    const bool cellular = form.read == Read::F1 || form.read == Read::Gap;
    const float M = form.mean;
    // Written as a negated comparison so that a NaN octave count returns 0 as well as zero and
    // negative counts.
    if (!(k.octaves > 0)) return 0;
    // The cap also makes the loop end when the count is infinite.
    const float oc = std::min(k.octaves, 32.0f);
    // w is the weight Ridged carries from one octave to the next and stays 1 for the other kinds.
    // fw is the filter width measured at the current octave's frequency, so it grows with the
    // point.
    float sum = 0, amp = 1, w = 1, a = place.angle, fw = k.width.value_or(0), K = 0;
    float q[3] = {p[0], p[1], p[2]};
    while (K < oc) {
        // Whole octaves count fully and the last one by the remaining fraction: 4.5 octaves give
        // 1, 1, 1, 1 and 0.5.
        const float f = std::min(oc - K, 1.0f);
        float c = 1;
        // An octave is kept whole up to fw = 0.25, fades linearly and is gone from 0.5 on. With
        // width 0.05 and lacunarity 2, fw runs 0.05, 0.1, 0.2, 0.4, 0.8, so c is 1, 1, 1, 0.4 and
        // 0. A NaN fw leaves c at 1.
        if (k.width && !std::isnan(fw)) c = clamp01(2 - 4 * fw);
        float term = 0;
        if (c > 0) {
            const float n = noise(form, q, a);
            float g = 0;
            if (kind == FractalKind::Turbulence) {
                term = f * amp * std::fabs(n);
            } else if (kind == FractalKind::Ridged) {
                // Squaring the distance from offset puts the ridges where n crosses zero: with
                // offset 1, n = 0 gives 1 and n = 0.2 gives 0.64.
                g = k.offset - std::fabs(n);
                g = g * g;
                term = f * amp * w * g;
            } else {
                term = f * amp * n;
            }
            // The blend is skipped at c = 1 because it is not neutral there: an infinite amplitude
            // times 1 - c = 0 would make the term NaN.
            if (k.width && c < 1) {
                if (kind == FractalKind::Fbm && !cellular) {
                    // Signed noise is taken to average zero, so a fading Fbm octave is only scaled
                    // down, with no mean mixed in.
                    term = term * c;
                } else if (kind == FractalKind::Ridged) {
                    float h = k.offset - M;
                    h = h * h;
                    // Fades towards the ridge value of the mean magnitude, (offset - M)^2, under
                    // the same weight w as the octave itself.
                    term = term * c + f * amp * w * h * (1 - c);
                } else {
                    term = term * c + f * amp * M * (1 - c);
                }
            }
            // Updated only after the term has used the old weight, so this octave's ridge governs
            // the next one: g = 0.64 gives w = 0.64, and g = 1.44 is held to 1.
            if (kind == FractalKind::Ridged) w = clamp01(g);
        } else if (kind == FractalKind::Ridged) {
            // The noise is not evaluated for a removed octave, so there is no new g, and w keeps
            // the value from the last octave that was evaluated.
            float h = k.offset - M;
            h = h * h;
            term = f * amp * w * h;
        } else if (kind != FractalKind::Fbm || cellular) {
            // Reached by Turbulence, Edges and the cellular Fbm. A removed octave of signed Fbm
            // matches neither branch and adds 0.
            term = f * amp * M;
        }
        sum = sum + term;
        // Frequency and amplitude come from repeated products, not powers. The comparison is bit
        // for bit, so each rounding step must be kept; computing pow(lacunarity, K) instead could
        // change the last bits. The angle is scaled along with the point.
        for (float& x : q) x = x * k.lacunarity;
        a = a * k.lacunarity;
        amp = amp * k.gain;
        fw = fw * k.lacunarity;
        K = K + 1;
    }
    return sum;
}

swatch::FractalOptions options_of(FractalKind kind, const Params& k) {
    swatch::FractalOptions o;
    o.kind = kind;
    o.octaves = k.octaves;
    o.lacunarity = k.lacunarity;
    o.gain = k.gain;
    o.offset = k.offset;
    o.amount = k.amount;
    o.width = k.width;
    return o;
}

// What swatch computes at the place.
float swatch_sum(const Form& form, FractalKind kind, const Place& place, const Params& k) {
    // Follows the tool's own path from binding to fractal to sampler, with the values in the same
    // order as in noise(), so both sides see the same arguments.
    const swatch::Binding binding(plugin(form.plugin), row(form.plugin, form.call));
    const swatch::Fractal fractal(binding, options_of(kind, k));
    std::vector<float> values(place.p, place.p + 3);
    if (form.read == Read::Signed) values.push_back(place.angle);
    return swatch::Fractal::Sampler(fractal).at(binding.frame(values));
}

// Bit for bit, every NaN as one value.
std::uint32_t bits(float f) { return std::isnan(f) ? 0x7fc00000u : __builtin_bit_cast(std::uint32_t, f); }

std::string describe(const Form& form, FractalKind kind, const Params& k, const Place& place) {
    std::ostringstream text;
    text << form.call << " --fractal " << name_of(kind) << " octaves " << k.octaves << " lacunarity " << k.lacunarity
         << " gain " << k.gain << " offset " << k.offset << " amount " << k.amount << " width "
         << (k.width ? std::to_string(*k.width) : "none") << " at " << place.p[0] << "," << place.p[1] << ","
         << place.p[2] << " angle " << place.angle;
    return text.str();
}

TEST(FractalSum, EqualsThePlainLoopBitForBitForEveryKindFamilyAndParameter) {
    for (const Form& form : kForms) {
        for (const FractalKind kind : form.kinds) {
            for (const Params& k : kParams) {
                for (const Place& place : kPlaces) {
                    SCOPED_TRACE(describe(form, kind, k, place));
                    const float expected = reference(form, kind, place, k);
                    EXPECT_EQ(bits(swatch_sum(form, kind, place, k)), bits(expected)) << expected;
                    // Checks the reference loop itself: with no octaves the sum must be exactly
                    // +0, not -0 or NaN.
                    if (!(k.octaves > 0)) {
                        EXPECT_EQ(bits(expected), 0u);
                    }
                }
            }
        }
    }
}

// With one octave or none left to the filter, the sums have closed forms
// that need no loop: the noise itself, its magnitude, (offset - |n|)^2, and
// the means the removed octaves fade to.
TEST(FractalSum, OneOctaveAndRemovedOctavesHaveClosedForms) {
    const Place& place = kPlaces[1];
    for (const Form& form : kForms) {
        const float n = noise(form, place.p, place.angle);
        const float M = form.mean;
        for (const FractalKind kind : form.kinds) {
            // Warp evaluates its octave at the displaced point, so n taken at the place itself
            // says nothing about its sum.
            if (kind == FractalKind::Warp) continue;
            SCOPED_TRACE(std::string(form.call) + " " + name_of(kind));
            const bool ridged = kind == FractalKind::Ridged;
            const bool signed_sum = kind == FractalKind::Fbm && (form.read == Read::Remapped || form.read == Read::Signed);
            // The 1.5 is the offset passed in the parameters below. In the first octave amp and w
            // are both 1, so no other factor enters.
            const float one = kind == FractalKind::Turbulence ? std::fabs(n)
                              : ridged                         ? (1.5f - std::fabs(n)) * (1.5f - std::fabs(n))
                                                               : n;
            EXPECT_EQ(swatch_sum(form, kind, place, {1, 2, 0.5f, 1.5f, 0.5f, std::nullopt}), one);
            // A quarter octave gives f = 0.25. Scaling by a power of two is exact here, so plain
            // equality holds.
            EXPECT_EQ(swatch_sum(form, kind, place, {0.25f, 2, 0.5f, 1.5f, 0.5f, std::nullopt}), 0.25f * one);
            // A width of half the first wavelength removes every octave.
            const float gone = ridged ? (1.5f - M) * (1.5f - M) : signed_sum ? 0 : M;
            // At width 0.5, c is 2 - 4 * 0.5 = 0 from the first octave on. The two octaves have
            // amplitudes 1 and 0.5, and w stays 1 because no ridge is evaluated, which leaves gone
            // + 0.5 * gone.
            EXPECT_EQ(swatch_sum(form, kind, place, {2, 2, 0.5f, 1.5f, 0.5f, 0.5f}), gone + 0.5f * gone);
        }
    }
}

TEST(FractalSwatch, CallPrintsTheSumOfTheHeadersFunction) {
    // The call of the example, and one of each family, filtered.
    struct Run {
        const Form& form;
        FractalKind kind;
        Params k;
        Place place;
        const char* function;
    };
    // The expected name ends in "_filtered" exactly where a width is given. The last run has zero
    // octaves, so the printed sum must be 0.
    const Run runs[] = {
        {kForms[0], FractalKind::Fbm, {4.5f, 2, 0.5f, 1, 0.5f, std::nullopt}, {{0.3f, 0.7f, 1.1f}, 0}, "improvednoise_fbm"},
        {kForms[1], FractalKind::Warp, {5, 1.9f, 0.5f, 1, 0.8f, 0.05f}, kPlaces[1], "simplexnoise_warp_filtered"},
        {kForms[2], FractalKind::Ridged, {5, 2, 0.5f, 0.9f, 0.5f, 0.05f}, kPlaces[2], "srdnoise_ridged_filtered"},
        {kForms[3], FractalKind::Fbm, {3.5f, 2, 0.5f, 1, 0.5f, 0.2f}, kPlaces[0], "cellularnoise_fbm_filtered"},
        {kForms[4], FractalKind::Edges, {3.5f, 2, 0.5f, 1, 0.5f, 0.2f}, kPlaces[0], "cellularnoise_edges_fbm_filtered"},
        {kForms[0], FractalKind::Turbulence, {0, 2, 0.5f, 1, 0.5f, std::nullopt}, kPlaces[0], "improvednoise_turbulence"},
    };
    for (const Run& r : runs) {
        // Every option is passed whatever the kind, so offset and amount are also given to kinds
        // whose sums do not use them.
        std::vector<std::string> args = {"call", plugin_path(r.form.plugin), r.form.call, "--fractal", name_of(r.kind),
                                         "--octaves", text_of(r.k.octaves), "--lacunarity", text_of(r.k.lacunarity),
                                         "--gain", text_of(r.k.gain), "--offset", text_of(r.k.offset),
                                         "--amount", text_of(r.k.amount)};
        if (r.k.width) args.insert(args.end(), {"--width", text_of(*r.k.width)});
        for (const float x : r.place.p) args.push_back(text_of(x));
        // The angle follows the three coordinates, in the order of the call's parameters.
        if (r.form.read == Read::Signed) args.push_back(text_of(r.place.angle));
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome run = testing_support::swatch(args);
        // Stops at the first failed run, since the output comparison would mean little without a
        // successful call.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string(r.function) + ": " + text_of(reference(r.form, r.kind, r.place, r.k)) + "\n");
    }
}

#ifdef SWATCH_WITH_OPENEXR
// Every pixel of a render is the sum at the pixel's point, the pixel step
// its filter width.
TEST(FractalSwatch, RenderWithThePixelWidthGivesTheSumAtEveryPixel) {
    // Gain and offset are left off the command line; the printed description must show them as 0.5
    // and 1, the values k uses below. "--width pixel" must resolve to the scale, 0.125.
    ScratchDir dir;
    const std::string file = dir.file("ridged.exr");
    const Outcome run = testing_support::swatch({"render", plugin_path("swirlops"), "float srdnoise(point, float)", "-o", file,
                                "--size", "6x4", "--origin", "-1.5,2", "--scale", "0.125", "--param", "z=0.75",
                                "--param", "angle=0.5", "--fractal", "ridged", "--octaves", "5.5", "--lacunarity",
                                "1.9", "--width", "pixel"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("srdnoise_ridged_filtered(octaves 5.5, lacunarity 1.9, gain 0.5, offset 1, width 0.125)"),
              std::string::npos)
        << run.out;
    Imf::InputFile in(file.c_str());
    std::vector<float> pixels(6 * 4);
    Imf::FrameBuffer frame;
    // Takes the first channel in the file, whatever its name. The strides are in bytes, 4 from
    // pixel to pixel and 24 from row to row, so pixel (i, j) lands at index j * 6 + i.
    frame.insert(in.header().channels().begin().name(),
                 Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(pixels.data()), sizeof(float), 6 * sizeof(float)));
    in.setFrameBuffer(frame);
    // Both scan line numbers are inclusive, so 0 to 3 reads all four rows. The frame buffer has to
    // be set before this call.
    in.readPixels(0, 3);
    const Params k{5.5f, 1.9f, 0.5f, 1, 0.5f, 0.125f};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i) {
            // Steps of 0.125 are exact in float, so these are the same points however the tool
            // adds them up: pixel (5, 3) is (-0.875, 2.375, 0.75).
            const Place place{{-1.5f + 0.125f * i, 2 + 0.125f * j, 0.75f}, 0.5f};
            EXPECT_EQ(bits(pixels[j * 6 + i]), bits(reference(kForms[2], FractalKind::Ridged, place, k))) << i << "," << j;
        }
    }
}
#endif

// The header's text: every function of the table with its parameters, in
// the plain form every shader compiler reads, and each mean with four
// significant digits.
std::string header_text() {
    // A file that cannot be opened yields an empty string, not an error. Whitespace is kept,
    // because the searches below depend on exact line breaks.
    std::ifstream in(SHADEOPS_FRACTAL_HEADER);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(FractalHeader, DefinesEveryFunctionOfTheTableWithItsParameters) {
    const std::string text = header_text();
    ASSERT_FALSE(text.empty()) << SHADEOPS_FRACTAL_HEADER;
    const std::string plain = "point p; float octaves, lacunarity, gain";
    const std::pair<std::string, std::string> table[] = {
        {"improvednoise_fbm", plain},
        {"improvednoise_turbulence", plain},
        {"simplexnoise_fbm", plain},
        {"simplexnoise_turbulence", plain},
        {"improvednoise_ridged", plain + ", offset"},
        {"simplexnoise_ridged", plain + ", offset"},
        {"improvednoise_warp", "point p; float amount, octaves, lacunarity, gain"},
        {"simplexnoise_warp", "point p; float amount, octaves, lacunarity, gain"},
        {"srdnoise_fbm", "point p; float angle, octaves, lacunarity, gain"},
        {"srdnoise_turbulence", "point p; float angle, octaves, lacunarity, gain"},
        {"srdnoise_ridged", "point p; float angle, octaves, lacunarity, gain, offset"},
        {"cellularnoise_fbm", plain},
        {"cellularnoise_edges_fbm", plain},
    };
    for (const auto& [name, parameters] : table) {
        // Each name is looked up twice, plain and with "_filtered"; the second form takes the same
        // parameters plus a final width.
        for (const std::string& form : {name, name + "_filtered"}) {
            const std::string wanted = parameters + (form == name ? "" : ", width");
            // The newline ties the match to the start of a line, and the "(" keeps
            // "improvednoise_fbm" from matching "improvednoise_fbm_filtered".
            const std::string opening = "\nfloat " + form + "(";
            const std::size_t at = text.find(opening);
            ASSERT_NE(at, std::string::npos) << form;
            const std::size_t start = at + opening.size();
            const std::size_t close = text.find(')', start);
            ASSERT_NE(close, std::string::npos) << form;
            // The closing parenthesis must be followed directly by a line holding only "{", so a
            // prototype ending in ";" fails here.
            ASSERT_EQ(text.compare(close, 4, ")\n{\n"), 0) << form << " is not defined where it is declared";
            EXPECT_EQ(text.substr(start, close - start), wanted) << form;
            // Searching on from just past the first match catches a second definition of the same
            // function.
            EXPECT_EQ(text.find(opening, at + 1), std::string::npos) << form << " twice";
        }
    }
}

TEST(FractalHeader, DefinesEachMeanWithFourSignificantDigits) {
    const std::string text = header_text();
    for (const char* name : {"IMPROVEDNOISE_ABS_MEAN", "SIMPLEXNOISE_ABS_MEAN", "SRDNOISE_ABS_MEAN",
                             "CELLULARNOISE_F1_MEAN", "CELLULARNOISE_EDGES_MEAN"}) {
        const std::string opening = std::string("\n#define ") + name + " ";
        const std::size_t at = text.find(opening);
        ASSERT_NE(at, std::string::npos) << name;
        const std::size_t start = at + opening.size();
        const std::string value = text.substr(start, text.find('\n', start) - start);
        // Allows only digits and points, so a sign, exponent, suffix or trailing comment on the
        // line fails.
        ASSERT_EQ(value.find_first_not_of("0123456789."), std::string::npos) << name << " " << value;
        // The significant digits: the value without its point and leading zeros.
        std::string digits;
        // Leading zeros are dropped but later ones count: "0.2500" leaves "2500" and passes, while
        // "0.025" leaves "25" and fails.
        for (char c : value) {
            if (c != '.' && !(c == '0' && digits.empty())) digits += c;
        }
        EXPECT_EQ(digits.size(), 4u) << name << " " << value;
    }
}

}  // namespace
