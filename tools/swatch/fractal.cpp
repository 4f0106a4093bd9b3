/*
 * Computes fractal sums of a noise row by calling the plug-in's own entry points. The option
 * functions gather parameters word by word and check them once all are read; the Fractal
 * constructor then matches the row against a table of forms and fixes the function name and the
 * sum's settings. A Sampler evaluates the sum point by point in frames of its own, reading the
 * Fractal and leaving it unchanged. Periodic sums take another path and go to the library.
 */
#include "fractal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/error.h"

namespace swatch {
namespace {

// Indexed by the numeric value of FractalKind, as the takes arrays below are, so the order here
// must follow the enumerators. A new kind needs an entry in each.
constexpr std::string_view kKindNames[] = {"fbm", "turbulence", "ridged", "warp", "edges"};

std::string_view name_of(FractalKind kind) { return kKindNames[static_cast<int>(kind)]; }

// The rows a sum is taken over, the header's name for each, the noise each
// is, and the kinds that each takes: fbm, turbulence, ridged, warp, edges.
struct Form {
    std::string_view call;
    std::string_view prefix;
    fractal::Noise noise;
    bool takes[5];
};

// The calls are compared as whole strings with Binding::call_text, so their spelling and spacing
// must match its format exactly.
const Form kForms[] = {
    {"float improvednoise(point)", "improvednoise", fractal::Noise::Improvednoise, {true, true, true, true, false}},
    {"float simplexnoise(point)", "simplexnoise", fractal::Noise::Simplexnoise, {true, true, true, true, false}},
    {"float srdnoise(point, float)", "srdnoise", fractal::Noise::Srdnoise, {true, true, true, false, false}},
    {"float cellularnoise(point)", "cellularnoise", fractal::Noise::Cellularnoise, {true, false, false, false, false}},
    {"void cellularnoise(point, float, float)", "cellularnoise_edges", fractal::Noise::Cellularnoise,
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
    // The last row is joined with "or" and those before it with commas: fbm gives "a, b, c or d",
    // warp "a or b", and edges its one row alone.
    std::vector<std::string_view> calls;
    for (const Form& form : kForms) {
        if (form.takes[static_cast<int>(kind)]) calls.push_back(form.call);
    }
    std::string list;
    for (size_t i = 0; i < calls.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == calls.size() ? " or " : ", ") + std::string(calls[i]);
    }
    return list;
}

// The shortest text that reads back as the value.
std::string number(float value) {
    char text[32];
    // Six to eight digits are tried in turn, and nine always suffice for a single. Thus 0.1f gives
    // "0.1" at the first try. A NaN equals nothing, so it falls through to the last format.
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

}  // namespace

// On false nothing has been taken from args, so the caller can still treat the word as its own
// option or as a value.
bool take_fractal_option(const std::string& word, Arguments& args, FractalOptions& options) {
    if (word == "--fractal") {
        options.kind = parse_kind(args.value_of(word));
        return true;
    }
    // Points at the member that the word sets. It stays null for --width and --period, which need
    // handling of their own, and for words that are not fractal options.
    float* parameter = word == "--octaves"      ? &options.octaves
                       : word == "--lacunarity" ? &options.lacunarity
                       : word == "--gain"       ? &options.gain
                       : word == "--offset"     ? &options.offset
                       : word == "--amount"     ? &options.amount
                                                : nullptr;
    if (word == "--period") {
        if (options.first_parameter.empty()) options.first_parameter = word;
        options.period = parse_int(args.value_of(word), "period", 1, INT_MAX);
        return true;
    }
    if (!parameter && word != "--width") return false;
    const std::string value = args.value_of(word);
    if (options.first_parameter.empty()) options.first_parameter = word;
    if (parameter) {
        *parameter = parse_float(value, word.substr(2));
    } else if (value == "pixel") {
        // The pixel step and a fixed width exclude each other. Each branch clears the other's
        // setting, so the last --width given wins.
        options.pixel_width = true;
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

// Keeps a reference to the binding, and for warp a pointer to a row of its plug-in, so both must
// outlive this object. Checks come before the members are set, and a refused combination throws.
Fractal::Fractal(const Binding& binding, const FractalOptions& options) : binding_(binding), options_(options) {
    const FractalKind kind = *options.kind;
    const std::string call = binding.call_text();
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if (call == f.call) form = &f;
    }
    // Either the row is in no form, or its form does not take this kind, such as warp of srdnoise.
    // Both get the same message listing the rows that would do.
    if (!form || !form->takes[static_cast<int>(kind)]) {
        throw host::Error("--fractal " + std::string(name_of(kind)) + " takes " + rows_taking(kind) + ", not " + call);
    }
    for (const auto& [name, value] : {std::pair{"lacunarity", options.lacunarity}, {"gain", options.gain}}) {
        if (!std::isfinite(value)) throw host::Error("--" + std::string(name) + " must be finite, not " + number(value));
    }
    if (options.period) {
        if (form->noise != fractal::Noise::Improvednoise || kind == FractalKind::Warp) {
            throw host::Error("--period takes fbm, turbulence or ridged of float improvednoise(point), not --fractal " +
                              std::string(name_of(kind)) + " of " + call);
        }
        // A lattice of period 4 at lacunarity 2 repeats after 4, 8 and 16 cells in successive
        // octaves, always whole numbers. At 1.5 the fourth octave would need 13.5 cells and the
        // tiles would not meet.
        if (!(options.lacunarity >= 2 && options.lacunarity == std::floor(options.lacunarity))) {
            throw host::Error("--period needs a whole --lacunarity of at least 2, not " + number(options.lacunarity));
        }
    }
    noise_ = form->noise;
    fractal::form_of(kind, form->noise, sum_.form);
    sum_.octaves = options.octaves;
    sum_.lacunarity = options.lacunarity;
    sum_.gain = options.gain;
    sum_.offset = options.offset;
    // Only whether the sum is filtered is stored here; the width itself is handed over at each
    // evaluation.
    sum_.filtered = options.width.has_value();
    if (kind == FractalKind::Warp) {
        // Warp displaces the point by a three-channel noise, so this looks for the row with the
        // same name and arguments but a vector result. The plain match error is replaced by one
        // that says why the row is needed.
        host::Prototype drift = host::parse_prototype(call);
        drift.result = host::Type::Vector;
        try {
            drift_row_ = &binding.plugin().match(drift);
        } catch (const host::Error&) {
            throw host::Error("--fractal warp needs the row " + host::format_call(drift) + ", which '" +
                              binding.plugin().path() + "' lacks");
        }
        // A row can match and still lack a parsed prototype or an entry point, and the Sampler
        // uses both without checking.
        if (!drift_row_->prototype || !drift_row_->entry) {
            throw host::Error("--fractal warp needs the row " + host::format_call(drift) + ", which cannot be called");
        }
    }
    // The prefix of the edges form already ends in "_edges", so its suffix is fbm and the name
    // becomes cellularnoise_edges_fbm, with "_filtered" added when a width is set.
    const std::string_view suffix = kind == FractalKind::Edges ? "fbm" : name_of(kind);
    function_ = std::string(form->prefix) + "_" + std::string(suffix) + (options.width ? "_filtered" : "");
}

std::string Fractal::describe() const {
    std::string text = function_ + "(";
    if (*options_.kind == FractalKind::Warp) text += "amount " + number(options_.amount) + ", ";
    text += "octaves " + number(options_.octaves) + ", lacunarity " + number(options_.lacunarity) + ", gain " +
            number(options_.gain);
    if (sum_.form.shape == fractal::Shape::Ridged) text += ", offset " + number(options_.offset);
    if (options_.width) text += ", width " + number(*options_.width);
    if (options_.period) text += ", period " + std::to_string(options_.period);
    return text + ")";
}

shadeops_fractal_params Fractal::params() const {
    shadeops_fractal_params p = shadeops_fractal_defaults(static_cast<int>(*options_.kind), static_cast<int>(noise_));
    p.octaves = options_.octaves;
    p.lacunarity = options_.lacunarity;
    p.gain = options_.gain;
    p.offset = options_.offset;
    p.amount = options_.amount;
    // One tile size serves every axis; 0 means no period.
    for (int& period : p.period) period = options_.period;
    return p;
}

// The frame is separate from the one passed to at(), so the calls made for the octaves never
// overwrite the caller's inputs.
Fractal::Sampler::Sampler(const Fractal& fractal) : fractal_(fractal), frame_(fractal.binding_.prototype()) {
    if (fractal.drift_row_) drift_.emplace(*fractal.drift_row_->prototype);
}

namespace {

// The octaves' noise of one element through the row's entry point, in the
// frame of its call: the result, or F1 and F2 where the row writes them.
struct EntryPointNoise {
    const host::Row& row;
    host::Frame& frame;
    bool gap;
    float q[3];

    // Slot 1 is filled again for each call because scale() has changed q since. Among the accepted
    // forms only srdnoise has three slots (result, point, angle), so the count tells whether there
    // is an angle to set. With gap, slots 2 and 3 are outputs.
    void noise(int, const float* turn, float* a, float* b) {
        std::copy(q, q + 3, frame.slot(1));
        if (frame.slot_count() == 3) frame.slot(2)[0] = turn[0];
        row.entry(nullptr, frame.slot_count(), frame.argv());
        a[0] = gap ? frame.slot(2)[0] : frame.slot(0)[0];
        b[0] = gap ? frame.slot(3)[0] : 0.0f;
    }
    void scale(float lacunarity) {
        for (float& c : q) c = c * lacunarity;
    }
};

}  // namespace

float Fractal::Sampler::at(const host::Frame& inputs) {
    const float* p = inputs.slot(1);
    const float width = fractal_.options_.width.value_or(0.0f);
    float result = 0;
    if (fractal_.options_.period) {
        // Only the library has the periodic noise of the octaves.
        const shadeops_fractal_params params = fractal_.params();
        // Null pointers stand for the missing angle and, in an unfiltered sum, for the missing
        // width.
        shadeops_fractal(&params, &p[0], &p[1], &p[2], nullptr, fractal_.options_.width ? &width : nullptr, &result, 1);
        return result;
    }
    const fractal::Sum& sum = fractal_.sum_;
    const bool srdnoise = sum.form.family == fractal::Family::Srdnoise;
    // Slot 2 is read for srdnoise alone; the other forms have no such slot or have an output
    // there.
    const float angle = srdnoise ? inputs.slot(2)[0] : 0.0f;
    EntryPointNoise noise{fractal_.binding_.row(), frame_, sum.form.family == fractal::Family::CellularGap,
                          {p[0], p[1], p[2]}};
    // The drift is sampled at the original point, and only then is the copy in noise.q moved. This
    // must come before the sum, whose octaves all start from the displaced point.
    if (drift_) {
        host::Frame& frame = *drift_;
        std::copy(p, p + 3, frame.slot(1));
        fractal_.drift_row_->entry(nullptr, frame.slot_count(), frame.argv());
        const float* d = frame.slot(0);
        fractal::displace(fractal_.options_.amount, {d, d + 1, d + 2}, &noise.q[0], &noise.q[1], &noise.q[2], 1);
    }
    // The sum drives the adapter above, which supplies the noise and the scaling of the point for
    // a batch of one element.
    fractal::sum(sum, noise, 1, srdnoise ? &angle : nullptr, &width, &result);
    return result;
}

}  // namespace swatch
