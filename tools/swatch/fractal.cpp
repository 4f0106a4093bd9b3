/*
 * Computes fractal sums by calling one plug-in row once per octave and adding the weighted
 * results. Options are read and checked first; the Fractal constructor then matches the bound row
 * against a table, which settles how raw noise is normalised, what term it becomes and what mean
 * it fades to. A Sampler does the arithmetic in frames of its own, reading the shared Fractal
 * without changing it. For warp it first calls a second row to displace the point.
 */
#include "fractal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/error.h"

namespace swatch {
namespace {

// The order must follow FractalKind, as must the takes columns below: the enum value indexes both,
// and parse_kind casts an index back to the enum.
constexpr std::string_view kKindNames[] = {"fbm", "turbulence", "ridged", "warp", "edges"};

std::string_view name_of(FractalKind kind) { return kKindNames[static_cast<int>(kind)]; }

// The rows a sum is taken over, the header's name for each, and the kinds
// that each takes: fbm, turbulence, ridged, warp, edges.
struct Form {
    std::string_view call;
    std::string_view prefix;
    Fractal::Source source;
    float mean;
    bool takes[5];
};

// The call text must equal what Binding::call_text returns, since the constructor compares
// strings. The mean is what a filtered-out octave is replaced by: of the noise's magnitude for the
// first three rows, of the distance or gap itself for the last two.
const Form kForms[] = {
    {"float improvednoise(point)", "improvednoise", Fractal::Source::Remapped, IMPROVEDNOISE_ABS_MEAN,
     {true, true, true, true, false}},
    {"float simplexnoise(point)", "simplexnoise", Fractal::Source::Remapped, SIMPLEXNOISE_ABS_MEAN,
     {true, true, true, true, false}},
    {"float srdnoise(point, float)", "srdnoise", Fractal::Source::Signed, SRDNOISE_ABS_MEAN,
     {true, true, true, false, false}},
    {"float cellularnoise(point)", "cellularnoise", Fractal::Source::Nearest, CELLULARNOISE_F1_MEAN,
     {true, false, false, false, false}},
    {"void cellularnoise(point, float, float)", "cellularnoise_edges", Fractal::Source::Gap, CELLULARNOISE_EDGES_MEAN,
     {false, false, false, false, true}},
};

FractalKind parse_kind(const std::string& text) {
    for (size_t k = 0; k < std::size(kKindNames); ++k) {
        if (text == kKindNames[k]) return static_cast<FractalKind>(k);
    }
    throw host::Error("bad fractal '" + text + "': expected fbm, turbulence, ridged, warp or edges");
}

// "float improvednoise(point), float simplexnoise(point) or ...": the rows the kind takes.
std::string rows_taking(FractalKind kind) {
    std::vector<std::string_view> calls;
    for (const Form& form : kForms) {
        if (form.takes[static_cast<int>(kind)]) calls.push_back(form.call);
    }
    std::string list;
    for (size_t i = 0; i < calls.size(); ++i) {
        // Three calls give "A, B or C". A single call stands alone, because i == 0 is tested
        // before the last-item case.
        list += (i == 0 ? "" : i + 1 == calls.size() ? " or " : ", ") + std::string(calls[i]);
    }
    return list;
}

// NaN passes through, as both comparisons are false for it; sum therefore tests the filter width
// for NaN before clamping.
float clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// The shortest text that reads back as the value.
std::string number(float value) {
    char text[32];
    // Tries 6, 7 and 8 significant digits and stops at the first that reads back exactly, so 0.1f
    // gives "0.1". Nine digits are enough to identify any finite float, hence the fallback without
    // a test.
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

}  // namespace

bool take_fractal_option(const std::string& word, Arguments& args, FractalOptions& options) {
    if (word == "--fractal") {
        options.kind = parse_kind(args.value_of(word));
        return true;
    }
    // The plain numeric parameters share one path through this pointer. The width stays apart
    // because it also accepts the word "pixel"; any other word returns false with no argument
    // consumed.
    float* parameter = word == "--octaves"      ? &options.octaves
                       : word == "--lacunarity" ? &options.lacunarity
                       : word == "--gain"       ? &options.gain
                       : word == "--offset"     ? &options.offset
                       : word == "--amount"     ? &options.amount
                                                : nullptr;
    if (!parameter && word != "--width") return false;
    const std::string value = args.value_of(word);
    // Kept for the error message of check_fractal_options, which can judge only after all words
    // are read, since --fractal may follow its parameters.
    if (options.first_parameter.empty()) options.first_parameter = word;
    if (parameter) {
        *parameter = parse_float(value, word.substr(2));
    } else if (value == "pixel") {
        options.pixel_width = true;
        // Each form of --width clears the other, so the last one given wins.
        options.width.reset();
    } else {
        options.width = parse_float(value, "width");
        options.pixel_width = false;
    }
    return true;
}

void check_fractal_options(const FractalOptions& options, bool pixel_step) {
    if (!options.kind && !options.first_parameter.empty()) {
        throw host::Error("option " + options.first_parameter + " needs --fractal fbm|turbulence|ridged|warp|edges");
    }
    if (options.pixel_width && !pixel_step) {
        throw host::Error("--width pixel takes the pixel step of a render; call takes a number");
    }
}

// Keeps a reference to the binding and, for warp, a pointer into its plug-in's rows, so both must
// outlive this object. The options are copied.
Fractal::Fractal(const Binding& binding, const FractalOptions& options) : binding_(binding), options_(options) {
    const FractalKind kind = *options.kind;
    const std::string call = binding.call_text();
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if (call == f.call) form = &f;
    }
    if (!form || !form->takes[static_cast<int>(kind)]) {
        throw host::Error("--fractal " + std::string(name_of(kind)) + " takes " + rows_taking(kind) + ", not " + call);
    }
    source_ = form->source;
    mean_ = form->mean;
    // The kind decides first, then the source. Signed terms fade to zero under the filter, the
    // others to a value derived from the mean.
    term_ = kind == FractalKind::Turbulence ? Term::Magnitude
            : kind == FractalKind::Ridged   ? Term::Ridged
            : source_ == Source::Nearest || source_ == Source::Gap ? Term::Positive
                                                                   : Term::Signed;
    if (kind == FractalKind::Warp) {
        // Warp needs the same call with a vector result: "float improvednoise(point)" looks for
        // "vector improvednoise(point)". One call then yields all three displacement channels.
        host::Prototype drift = host::parse_prototype(call);
        drift.result = host::Type::Vector;
        try {
            drift_row_ = &binding.plugin().match(drift);
        } catch (const host::Error&) {
            throw host::Error("--fractal warp needs the row " + host::format_call(drift) + ", which '" +
                              binding.plugin().path() + "' lacks");
        }
        // A matched row may still lack a prototype or an entry point, and the Sampler dereferences
        // both.
        if (!drift_row_->prototype || !drift_row_->entry) {
            throw host::Error("--fractal warp needs the row " + host::format_call(drift) + ", which cannot be called");
        }
    }
    // The edges prefix already ends in "edges", so its suffix is fbm: cellularnoise_edges_fbm.
    const std::string_view suffix = kind == FractalKind::Edges ? "fbm" : name_of(kind);
    function_ = std::string(form->prefix) + "_" + std::string(suffix) + (options.width ? "_filtered" : "");
}

std::string Fractal::describe() const {
    std::string text = function_ + "(";
    if (*options_.kind == FractalKind::Warp) text += "amount " + number(options_.amount) + ", ";
    text += "octaves " + number(options_.octaves) + ", lacunarity " + number(options_.lacunarity) + ", gain " +
            number(options_.gain);
    if (term_ == Term::Ridged) text += ", offset " + number(options_.offset);
    if (options_.width) text += ", width " + number(*options_.width);
    return text + ")";
}

// The second frame exists only for warp, and at tests for it to tell warp from a plain sum. The
// Fractal is held by reference and must outlive the Sampler.
Fractal::Sampler::Sampler(const Fractal& fractal) : fractal_(fractal), frame_(fractal.binding_.prototype()) {
    if (fractal.drift_row_) drift_.emplace(*fractal.drift_row_->prototype);
}

float Fractal::Sampler::at(const host::Frame& inputs) {
    const float* p = inputs.slot(1);
    const float angle = fractal_.source_ == Source::Signed ? inputs.slot(2)[0] : 0.0f;
    if (!drift_) return sum(p, angle);
    // warp: fbm at p + amount * d, d the three channels made signed.
    host::Frame& frame = *drift_;
    std::copy(p, p + 3, frame.slot(1));
    fractal_.drift_row_->entry(nullptr, frame.slot_count(), frame.argv());
    const float* d = frame.slot(0);
    const float amount = fractal_.options_.amount;
    // A channel of 0.5 leaves its coordinate in place. With amount 0.5, a channel of 1 moves it by
    // +0.5 and a channel of 0 by -0.5.
    const float there[3] = {p[0] + amount * (2.0f * d[0] - 1.0f), p[1] + amount * (2.0f * d[1] - 1.0f),
                            p[2] + amount * (2.0f * d[2] - 1.0f)};
    return sum(there, angle);
}

// Overwrites the inputs in frame_, calls the row and reads the slots it wrote. Remapped values
// return to a signed range, 0.75 becoming 0.5; the gap is slot 3 minus slot 2, F2 - F1.
float Fractal::Sampler::noise(const float* q, float angle) {
    std::copy(q, q + 3, frame_.slot(1));
    if (fractal_.source_ == Source::Signed) frame_.slot(2)[0] = angle;
    fractal_.binding_.row().entry(nullptr, frame_.slot_count(), frame_.argv());
    switch (fractal_.source_) {
    case Source::Remapped:
        return 2.0f * frame_.slot(0)[0] - 1.0f;
    case Source::Signed:
    case Source::Nearest:
        return frame_.slot(0)[0];
    case Source::Gap:
        return frame_.slot(3)[0] - frame_.slot(2)[0];
    }
    return 0;
}

// Every operation in single precision, in the header's order, left to right.
float Fractal::Sampler::sum(const float* p, float angle) {
    const FractalOptions& o = fractal_.options_;
    const Term kind = fractal_.term_;
    const float mean = fractal_.mean_;
    const bool filtered = o.width.has_value();
    // Written as a negation so that NaN octaves also return 0.
    if (!(o.octaves > 0)) return 0;
    // Bounds the loop, even for an infinite count.
    const float octaves = std::min(o.octaves, 32.0f);
    float total = 0, amp = 1, weight = 1, turn = angle, fw = filtered ? *o.width : 0.0f, octave = 0;
    float q[3] = {p[0], p[1], p[2]};
    while (octave < octaves) {
        // With 4.5 octaves the first four have fraction 1 and the fifth 0.5, so the sum changes
        // smoothly as the count grows.
        const float fraction = std::min(octaves - octave, 1.0f);
        // How much of the octave the filter width leaves: all of it up to a
        // quarter of its wavelength, none from a half.
        const float cover = filtered && !std::isnan(fw) ? clamp01(2.0f - 4.0f * fw) : 1.0f;
        float term = 0;
        // Width 0.1 at lacunarity 2 gives widths 0.1, 0.2, 0.4 and 0.8, hence covers 1, 1, 0.4 and
        // 0. At 0 the plug-in is not called and the octave's mean stands in.
        if (cover > 0) {
            const float n = noise(q, turn);
            float gap = 0;
            if (kind == Term::Magnitude) {
                term = fraction * amp * std::fabs(n);
            } else if (kind == Term::Ridged) {
                // With offset 1, noise of 0.25 gives (1 - 0.25) squared, 0.5625: largest where the
                // noise crosses zero, which draws the ridges.
                gap = o.offset - std::fabs(n);
                gap = gap * gap;
                term = fraction * amp * weight * gap;
            } else {
                term = fraction * amp * n;
            }
            if (cover < 1) {
                if (kind == Term::Signed) {
                    term = term * cover;
                } else if (kind == Term::Ridged) {
                    // The level a ridged octave fades to is the same formula with the mean
                    // magnitude in place of the noise.
                    float hold = o.offset - mean;
                    hold = hold * hold;
                    term = term * cover + fraction * amp * weight * hold * (1.0f - cover);
                } else {
                    term = term * cover + fraction * amp * mean * (1.0f - cover);
                }
            }
            // The next octave is scaled by this one's unfaded gap, so detail gathers on the
            // ridges. It must follow the term, which uses the previous weight. A fully filtered
            // octave leaves the weight as it was.
            if (kind == Term::Ridged) weight = clamp01(gap);
        } else if (kind == Term::Ridged) {
            float hold = o.offset - mean;
            hold = hold * hold;
            term = fraction * amp * weight * hold;
        } else if (kind != Term::Signed) {
            // A filtered-out signed octave has no branch and adds 0; magnitude and positive ones
            // add their mean, so filtering keeps the overall level.
            term = fraction * amp * mean;
        }
        total = total + term;
        // The angle and the filter width scale with the point, so each octave sees its width
        // measured in its own wavelengths.
        for (float& c : q) c = c * o.lacunarity;
        turn = turn * o.lacunarity;
        amp = amp * o.gain;
        fw = fw * o.lacunarity;
        octave = octave + 1;
    }
    return total;
}

}  // namespace swatch
