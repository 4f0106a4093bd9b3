/*
 * Turns a bound row and its settings into an image. resolve comes first: it checks the settings
 * and fills in slots, thread count and fractal width. render then samples the row into one flat
 * float array and hands that array to a look, which makes the pixels; describe words the result
 * from the same settings and the image's range. Threads share the sampling through two atomic
 * counters, one handing out rows and one counting those done, while each thread calls the row
 * through a frame of its own.
 */
#include "render.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "host/error.h"
#include "library_engine.h"
#include "looks.h"
#include "progress.h"

namespace swatch {
namespace {

// Read in both directions, by parse_look and look_name. A new look needs an entry here, its name
// in parse_look's message and a case in the switches of describe and render.
constexpr struct {
    Look look;
    std::string_view name;
} kLooks[] = {{Look::Value, "value"}, {Look::Ids, "ids"}, {Look::Normals, "normals"}, {Look::Graph, "graph"}};

// The coordinate of pixel i along one axis.
float coordinate(float origin, int i, float scale) {
    return static_cast<float>(double(origin) + double(i) * double(scale));
}

// Slot 0 is the result and slot s the argument at index s - 1, so a three-single result together
// with a one-single argument in slot 2 gives 3 + 1 = 4.
int total_width(const Binding& binding, const std::vector<int>& slots) {
    int width = 0;
    for (const int s : slots) {
        width += host::type_width(s == 0 ? binding.prototype().result : binding.prototype().arguments[s - 1]);
    }
    return width;
}

// Which singles the pixel position feeds: x and y, or x alone for a graph.
bool fed_by_pixel(const std::string& name, Look look) { return name == "x" || (name == "y" && look != Look::Graph); }

// Shared by the sampling threads, which only read it. A null x or y means no pixel position is
// written there: the row has no such input, or a graph leaves y alone.
struct Plan {
    std::vector<std::pair<const Input*, float>> fixed;
    const Input* x = nullptr;
    const Input* y = nullptr;
    std::vector<std::pair<int, int>> singles;  // (slot, component) read back per call
};

// Relies on resolve having refused unknown parameter names, since sample_rows follows the pointers
// in fixed without a test. singles keeps the order of settings.outputs, so slots 1 and 4 of widths
// 3 and 1 give (1,0), (1,1), (1,2), (4,0), and that is the channel order of the samples.
Plan make_plan(const Binding& binding, const RenderSettings& settings) {
    Plan plan;
    for (const auto& [name, value] : settings.params) plan.fixed.emplace_back(binding.input(name), value);
    plan.x = binding.input("x");
    if (settings.look != Look::Graph) plan.y = binding.input("y");
    for (const int s : settings.outputs) {
        for (int k = 0; k < total_width(binding, {s}); ++k) plan.singles.emplace_back(s, k);
    }
    return plan;
}

// Renders rows taken from next until it reaches end: one frame per thread,
// since a frame is one call's storage.
void sample_rows(const Binding& binding, const RenderSettings& settings, const Plan& plan, const Fractal* sum,
                 Samples& samples, std::atomic<int>& next, std::atomic<int>& finished, int end) {
    std::optional<Fractal::Sampler> fractal;
    if (sum) fractal.emplace(*sum);
    host::Frame frame(binding.prototype());
    // Zeroes first, fixed values over them. A parameter given twice is written twice, so its last
    // value holds.
    for (const Input& in : binding.inputs()) frame.slot(in.slot)[in.component] = 0;
    for (const auto& [in, value] : plan.fixed) frame.slot(in->slot)[in->component] = value;
    // These pointers, like those in read_back, lead into the frame's own storage, so the loop
    // below changes at most two floats per pixel instead of refilling the frame.
    float* x = plan.x ? &frame.slot(plan.x->slot)[plan.x->component] : nullptr;
    float* y = plan.y ? &frame.slot(plan.y->slot)[plan.y->component] : nullptr;
    std::vector<const float*> read_back;
    for (const auto& [slot, component] : plan.singles) read_back.push_back(&frame.slot(slot)[component]);

    // The library path gets the same counters and the same coordinate function as the loop below.
    // Rows count from 0 within this image in both; first_row enters only into the y coordinate.
    if (settings.engine == Engine::Library) {
        LibraryRows rows{plan.fixed,
                         plan.x,
                         plan.y,
                         plan.singles,
                         [&](int i) { return coordinate(settings.origin_x, i, settings.scale); },
                         [&](int j) { return coordinate(settings.origin_y, settings.first_row + j, settings.scale); },
                         samples.width,
                         end,
                         samples.values.data(),
                         std::nullopt};
        if (sum) rows.fractal = LibraryRows::Sum{sum->params(), settings.fractal.width};
        return library_rows(binding, rows, next, finished);
    }
    const shadeop_fn entry = binding.row().entry;
    const int argc = frame.slot_count();
    void** argv = frame.argv();
    // The atomic increment gives each row to one thread. A thread stops at its first take that
    // reaches end or passes it, so next finishes above end.
    for (int j; (j = next++) < end;) {
        // Rows fill separate stretches of values, so threads write without a lock. With 256 pixels
        // of 3 channels, row 2 starts at 2 * 256 * 3 = 1536. Widening j first keeps the product
        // from being computed in int.
        float* out = &samples.values[size_t(j) * samples.width * samples.channels];
        const float row_y = coordinate(settings.origin_y, settings.first_row + j, settings.scale);
        for (int i = 0; i < samples.width; ++i) {
            if (x) *x = coordinate(settings.origin_x, i, settings.scale);
            if (y) *y = row_y;
            // A sum yields one float per pixel, which matches the single channel that sample
            // allots for it.
            if (fractal) {
                *out++ = fractal->at(frame);
                continue;
            }
            entry(nullptr, argc, argv);
            for (const float* single : read_back) *out++ = *single;
        }
        // Counted once the whole row is stored, so the progress shown does not run ahead of the
        // pixels.
        ++finished;
    }
}

// Sizes the whole result before any thread starts, so the addresses that rows are written to stay
// put. The height is a parameter of its own because a graph samples one row, whatever the image's
// height.
Samples sample(const Binding& binding, const RenderSettings& settings, int height, const std::string& label) {
    const Plan plan = make_plan(binding, settings);
    std::optional<Fractal> sum;
    if (settings.fractal.kind) sum.emplace(binding, settings.fractal);
    const int channels = sum ? 1 : static_cast<int>(plan.singles.size());
    Samples samples{settings.size.width, height, channels, {}};
    samples.values.resize(size_t(samples.width) * samples.height * samples.channels);

    std::atomic<int> next{0}, finished{0};
    // No more threads than rows: a graph, with its one row, takes the single-thread branch below.
    const int threads = std::min(settings.threads, height);
    const Fractal* fractal = sum ? &*sum : nullptr;
    Progress progress(label);
    if (threads <= 1) {
        // On this thread alone (a WebAssembly build has no other), a band of
        // rows at a time, with the progress shown between bands.
        constexpr int kBandRows = 16;
        // With 40 rows the bands end at 16, 32 and 40.
        for (int end = 0; end < height;) {
            end = std::min(end + kBandRows, height);
            sample_rows(binding, settings, plan, fractal, samples, next, finished, end);
            // After a first band ending at 16, the loop in sample_rows leaves next at 17; without
            // this reset row 16 would be skipped.
            next = end;  // the band's last take went one past its end
            progress.show(finished, height);
        }
        return samples;
    }
    // The workers use this function's locals by reference, so they must be joined before it
    // returns.
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] { sample_rows(binding, settings, plan, fractal, samples, next, finished, height); });
    }
    // Polling serves the display alone. With nothing shown, this thread goes straight to the
    // joins, and it is they that guarantee complete samples.
    if (progress.shown()) {
        while (finished < height) {
            progress.show(finished, height);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    for (std::thread& w : workers) w.join();
    return samples;
}

// A fractal sum is one value per pixel, drawn as a value or a graph; the
// width "pixel" becomes the pixel step.
void resolve_fractal(const Binding& binding, RenderSettings& settings) {
    if (settings.look != Look::Value && settings.look != Look::Graph) {
        throw host::Error("--fractal draws one value per pixel: the look value or graph, not " +
                          std::string(look_name(settings.look)));
    }
    if (!settings.outputs.empty()) throw host::Error("--output chooses among a row's own slots; --fractal draws its sum");
    // Written back into the settings so that the sum built below and those in sample and describe
    // all use the same width.
    if (settings.fractal.pixel_width) settings.fractal.width = settings.scale;
    // Built and dropped: whatever the constructor throws comes out here, with the width settled
    // and before any rendering.
    const Fractal sum(binding, settings.fractal);
    // One slot satisfies resolve's slot test and keeps it from choosing a default. The samples
    // still have one channel, whatever this slot's width.
    settings.outputs = {binding.outputs().front()};
}

}  // namespace

float pixel_coordinate(float origin, int i, float scale) { return coordinate(origin, i, scale); }

Look parse_look(const std::string& text) {
    for (const auto& l : kLooks) {
        if (l.name == text) return l.look;
    }
    throw host::Error("bad look '" + text + "': expected value, ids, normals or graph");
}

Engine parse_engine(const std::string& text) {
    if (text == "plugins") return Engine::Plugins;
    if (text == "library") return Engine::Library;
    throw host::Error("bad engine '" + text + "': expected plugins or library");
}

std::string_view look_name(Look look) {
    for (const auto& l : kLooks) {
        if (l.look == look) return l.name;
    }
    return "?";
}

// Normals takes the written arguments and leaves out the result. Ids looks for the slot named as
// the profile's identifier, and otherwise falls back to the first written slot, as Value and Graph
// do. The answer can be empty, which resolve then refuses because no look accepts zero slots.
std::vector<int> default_outputs(const Binding& binding, Look look) {
    const std::vector<int>& written = binding.outputs();
    if (look == Look::Normals) {
        std::vector<int> arguments;
        for (const int s : written) {
            if (s != 0) arguments.push_back(s);
        }
        return arguments;
    }
    if (look == Look::Ids && !binding.profile().identifier.empty()) {
        for (const int s : written) {
            if (binding.output_name(s) == binding.profile().identifier) return {s};
        }
    }
    if (written.empty()) return {};
    return {written.front()};
}

// Walks slots and components in the same order as make_plan, so name n belongs to channel n of the
// samples.
std::vector<std::string> channel_names(const Binding& binding, const std::vector<int>& slots) {
    static const char* const kRgb[] = {"R", "G", "B"};
    std::vector<std::string> names;
    for (const int s : slots) {
        const int width = total_width(binding, {s});
        std::string name = binding.output_name(s);
        // The blank goes before any suffix is added: an unnamed three-single slot 4 gives slot4.R,
        // slot4.G and slot4.B.
        if (name == "slot " + std::to_string(s)) name = "slot" + std::to_string(s);
        for (int k = 0; k < width; ++k) {
            if (s == 0) {
                names.push_back(width == 3 ? kRgb[k] : "Y");
            } else {
                names.push_back(width == 3 ? name + "." + kRgb[k] : name);
            }
        }
    }
    return names;
}

std::optional<Range> default_range(const Binding& binding, int slot) {
    return slot == 0 ? binding.profile().result_range : binding.profile().output_range;
}

// The order of steps counts: a fractal sets its slot first, defaults fill only a list that is
// still empty, and the tests then see the final list.
void resolve(const Binding& binding, RenderSettings& settings) {
    const Look look = settings.look;
    if (settings.fractal.kind) resolve_fractal(binding, settings);
    if (settings.engine == Engine::Library) LibraryEngine{binding};  // refuses a row it cannot render
    if (settings.outputs.empty()) settings.outputs = default_outputs(binding, look);
    for (const int s : settings.outputs) {
        if (!binding.writes(s)) binding.output_slot(std::to_string(s));
    }
    const int width = total_width(binding, settings.outputs);
    const size_t slots = settings.outputs.size();
    // Normals are made of derivatives only, written through arguments.
    bool derivatives = binding.profile().written == Written::Derivatives;
    for (const int s : settings.outputs) derivatives = derivatives && s != 0;
    const bool raw = settings.raw_values && look == Look::Value;
    // Slots 1 and 2 of one single each fit Normals if the row writes derivatives, since their
    // width is 2. The same pair fails Value unless raw, which takes one slot or more. Ids also
    // wants width 1, so it refuses a three-channel result.
    const bool fits = look == Look::Normals ? derivatives && (width == 2 || width == 3)
                                            : slots >= 1 && (raw || slots == 1) && (look != Look::Ids || width == 1);
    if (!fits && (look == Look::Value || look == Look::Graph)) {
        throw host::Error("bad output slot: a PNG shows one slot, or the two or three derivatives of a row through "
                          "--look normals, and a .exr holds any set of slots; " + binding.call_text() + " writes " +
                          binding.describe_outputs());
    }
    if (!fits) {
        const char* takes = look == Look::Normals ? "two or three derivative singles" : "one float slot";
        throw host::Error("bad output slot: the look " + std::string(look_name(look)) + " takes " + takes + "; " +
                          binding.call_text() + " writes " + binding.describe_outputs());
    }
    // x is refused for every look, since the pixel loop would overwrite it. y is accepted for a
    // graph, where it stays fixed along the curve.
    for (const auto& param : settings.params) {
        if (!binding.input(param.first)) {
            throw host::Error("bad parameter '" + param.first + "': " + binding.call_text() + " has the inputs " +
                              binding.input_names());
        }
        if (fed_by_pixel(param.first, settings.look)) {
            throw host::Error("bad parameter '" + param.first + "': it follows the pixel position");
        }
    }
    if (settings.look == Look::Graph && !binding.input("x")) {
        throw host::Error("the look graph needs an input x to draw along; " + binding.call_text() + " has " +
                          binding.input_names());
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    if (settings.threads <= 0) settings.threads = std::max(1u, std::thread::hardware_concurrency());
}

std::string describe(const Binding& binding, const RenderSettings& settings, const Image& image) {
    std::string shown;
    for (const int s : settings.outputs) {
        const std::string name = binding.output_name(s);
        const std::string number = "slot " + std::to_string(s);
        std::string label = s == 0 || name == number ? name : name + " (" + number + ")";
        if (settings.raw_values) {
            // The channels of a float file, and the slot each holds.
            label.clear();
            for (const std::string& channel : channel_names(binding, {s})) label += (label.empty() ? "" : ", ") + channel;
            label += " (" + (s == 0 ? name : number) + ")";
        }
        shown += (shown.empty() ? "" : ", ") + label;
    }
    if (settings.raw_values) shown = "float channels " + shown;
    // Replaces the slot list built above, because for a sum outputs holds just the slot that
    // resolve_fractal put there.
    if (settings.fractal.kind) shown = Fractal(binding, settings.fractal).describe() + (settings.raw_values ? ", float channel Y" : "");
    char text[64];
    switch (settings.look) {
    case Look::Ids:
        shown += " in false colour";
        break;
    case Look::Normals:
        shown += " as normal-map colour";
        break;
    case Look::Graph:
        shown = "graph of " + shown;
        [[fallthrough]];
    case Look::Value:
        std::snprintf(text, sizeof text, ", range %.6g:%.6g", image.range.low, image.range.high);
        if (!settings.raw_values) shown += text;
        break;
    }
    // The window of coordinates and the values held fixed.
    for (const Input& in : binding.inputs()) {
        const bool along_y = in.name == "y" && settings.look != Look::Graph;
        if (in.name == "x" || along_y) {
            const int pixels = along_y ? settings.size.height : settings.size.width;
            const float origin = along_y ? settings.origin_y : settings.origin_x;
            // The far end is the last pixel's coordinate: 256 pixels from 0 in steps of 0.03125
            // end at 7.96875, not 8.
            std::snprintf(text, sizeof text, "; %s %.6g to %.6g", in.name.c_str(), double(origin),
                          double(coordinate(origin, pixels - 1, settings.scale)));
        } else {
            float value = 0;
            // There is no break, so the last of several values for one name is reported, the same
            // one the frame ends up holding.
            for (const auto& param : settings.params) {
                if (param.first == in.name) value = param.second;
            }
            std::snprintf(text, sizeof text, "; %s = %.6g", in.name.c_str(), double(value));
        }
        shown += text;
    }
    return shown;
}

// Needs settings that have been through resolve. A graph samples a single row, and graph_look gets
// the image's full height to draw it in.
Image render(const Binding& binding, const RenderSettings& settings, const std::string& label) {
    const Look look = settings.look;
    Samples samples = sample(binding, settings, look == Look::Graph ? 1 : settings.size.height, label);
    // An empty range is read off the samples, so this has to happen before value_look takes them
    // by move.
    const Range range = settings.range ? *settings.range : auto_range(samples);
    Image image;
    switch (look) {
    case Look::Ids:
        image = id_look(samples);
        break;
    case Look::Normals:
        image = normal_look(samples);
        break;
    case Look::Graph:
        image = graph_look(samples, range, settings.size.height);
        break;
    case Look::Value:
        image = value_look(std::move(samples), range, settings.raw_values);
        break;
    }
    // Set after the switch, since each case replaces the whole image. describe prints the range
    // from here.
    image.range = range;
    if (settings.raw_values) image.names = settings.fractal.kind ? std::vector<std::string>{"Y"} : channel_names(binding, settings.outputs);
    return image;
}

}  // namespace swatch
