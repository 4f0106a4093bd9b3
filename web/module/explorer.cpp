// The explorer page's module: a swatch render command (the words after
// "render", without -o) turned into the image swatch writes, by swatch's own
// code over the library, with the 8-bit samples of its PNG; and the values
// at one pixel for the readout.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "binding.h"
#include "host/error.h"
#include "host/linked.h"
#include "host/plugin.h"
#include "looks.h"
#include "quantize.h"
#include "render.h"
#include "render_request.h"
#include "row_choice.h"
#include "shader_line.h"

namespace {

using emscripten::val;
using Words = std::vector<std::string>;

// A request, its plug-in and its row, settled as swatch render settles
// them, computed by the library wherever it computes the row.
struct Prepared {
    swatch::RenderRequest request;
    host::Plugin plugin;
    const host::Row* row;
    std::optional<swatch::Binding> binding;
};

swatch::RenderRequest parse(Words words) {
    for (const std::string& word : words) {
        if (word == "-o" || word.rfind("-o=", 0) == 0) throw host::Error("-o names a file; the page shows the image");
    }
    words.insert(words.begin(), "render");
    words.push_back("-o");
    words.push_back("explorer.png");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    swatch::Arguments args(static_cast<int>(argv.size()), argv.data(), 1);
    return swatch::parse_render_request(args);
}

// --engine and --threads are taken and ignored: the page renders bands of
// rows in a pool of workers, each on one thread, and the library computes
// every row it can. adjust changes the request
// before it is settled; values asks for the raw values of every written
// slot, as a float file holds them.
template <class Adjust>
std::unique_ptr<Prepared> prepare(const Words& words, bool values, Adjust&& adjust) {
    for (const swatch::Engine engine : {swatch::Engine::Library, swatch::Engine::Plugins}) {
        swatch::RenderRequest request = parse(words);
        adjust(request);
        host::Plugin plugin = host::Plugin::open(request.plugin);
        const host::Row* row = swatch::choose_row(plugin, request.call).row;
        auto prepared = std::make_unique<Prepared>(Prepared{std::move(request), std::move(plugin), row, {}});
        prepared->binding.emplace(prepared->plugin, *prepared->row);
        swatch::RenderRequest& r = prepared->request;
        r.settings.engine = engine;
        r.settings.threads = 1;
        try {
            swatch::settle(*prepared->binding, r, values);
        } catch (const host::Error&) {
            if (engine == swatch::Engine::Library) continue;
            throw;
        }
        return prepared;
    }
    return nullptr;
}

std::unique_ptr<Prepared> prepare(const Words& words) {
    return prepare(words, false, [](swatch::RenderRequest&) {});
}

val failure(const std::string& message) {
    val result = val::object();
    result.set("error", message);
    return result;
}

val bytes(const std::vector<unsigned char>& data) {
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(data.size(), data.data()));
}

// The rows of an image as RGBA bytes for the canvas and as the samples of
// swatch's PNG (grey or RGB, 8 or 16 bits, the larger byte first).
void set_pixels(val& result, const swatch::Image& image, int depth) {
    const int maxval = (1 << depth) - 1;
    const size_t count = size_t(image.width) * image.height;
    std::vector<unsigned char> rgba(count * 4), samples(image.pixels.size() * (depth / 8));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint16_t q = swatch::quantize(image.pixels[i], maxval);
        if (depth == 16) {
            samples[2 * i] = static_cast<unsigned char>(q >> 8);
            samples[2 * i + 1] = static_cast<unsigned char>(q & 255);
        } else {
            samples[i] = static_cast<unsigned char>(q);
        }
    }
    // The canvas shows the 8-bit samples, whatever the file's depth.
    std::vector<unsigned char> eight;
    if (depth != 8) {
        eight.resize(image.pixels.size());
        for (size_t i = 0; i < eight.size(); ++i) eight[i] = static_cast<unsigned char>(swatch::quantize(image.pixels[i], 255));
    }
    const unsigned char* shown = depth == 8 ? samples.data() : eight.data();
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) rgba[4 * i + c] = shown[i * image.channels + (image.channels == 3 ? c : 0)];
        rgba[4 * i + 3] = 255;
    }
    result.set("channels", image.channels);
    result.set("depth", depth);
    result.set("rgba", bytes(rgba));
    result.set("samples", bytes(samples));
}

// A band whose range is read off the whole image: its values, kept until
// the extremes of every band are known.
struct Held {
    std::unique_ptr<Prepared> prepared;
    swatch::Image values;
};
std::optional<Held> held;

// Band `band` of `bands` of the view, with `first`, the row it starts at,
// and the whole image's size. Its pixels, or, where the range is read off
// the whole image, the finite extremes of its values (NaN where it has
// none) for finish. A graph is band 0 whole; the other bands are empty.
val view(const Words& words, int band, int bands) {
    try {
        held.reset();
        std::unique_ptr<Prepared> p = prepare(words);
        const swatch::RenderSettings& whole = p->request.settings;
        const int height = whole.size.height;
        swatch::RenderSettings settings = whole;
        if (whole.look != swatch::Look::Graph) {
            settings.first_row = static_cast<int>(std::int64_t(height) * band / bands);
            settings.size.height = static_cast<int>(std::int64_t(height) * (band + 1) / bands) - settings.first_row;
        } else if (band != 0) {
            settings.size.height = 0;
        }
        val result = val::object();
        result.set("width", whole.size.width);
        result.set("height", height);
        result.set("first", settings.first_row);
        result.set("rows", settings.size.height);
        result.set("shader", web::shader_line(*p->binding, whole));
        result.set("engine", whole.engine == swatch::Engine::Library ? "library" : "plugins");
        const bool whole_range = !whole.range && whole.look == swatch::Look::Value;
        if (whole_range) {
            settings.raw_values = true;
            val extremes = val::array();
            extremes.call<void>("push", NAN);
            extremes.call<void>("push", NAN);
            if (settings.size.height > 0) {
                swatch::Image values = swatch::render(*p->binding, settings, "rendering");
                if (const auto e = swatch::finite_extremes(values.pixels)) {
                    extremes.set(0, e->first);
                    extremes.set(1, e->second);
                }
                held.emplace(Held{std::move(p), std::move(values)});
            }
            result.set("extremes", extremes);
            return result;
        }
        if (settings.size.height == 0) return result;
        const swatch::Image image = swatch::render(*p->binding, settings, "rendering");
        set_pixels(result, image, p->request.depth);
        result.set("description", swatch::describe(*p->binding, whole, image));
        return result;
    } catch (const host::Error& e) {
        return failure(e.what());
    }
}

// The held band's pixels, its values mapped by the range of the whole
// image, read off the extremes of every band, in order.
val finish(const val& extremes) {
    if (!held) return failure("the page asked for a band the module does not hold");
    swatch::Samples all{static_cast<int>(extremes["length"].as<unsigned>()), 1, 1, emscripten::vecFromJSArray<float>(extremes)};
    const swatch::Image& values = held->values;
    swatch::Samples band{values.width, values.height, values.channels, values.pixels};
    const Prepared& p = *held->prepared;
    swatch::Image image = swatch::value_look(std::move(band), swatch::auto_range(all), false);
    image.range = swatch::auto_range(all);
    val result = val::object();
    set_pixels(result, image, p.request.depth);
    result.set("description", swatch::describe(*p.binding, p.request.settings, image));
    held.reset();
    return result;
}

std::string nine_digits(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

// The values at pixel (i, j): the view rendered as one pixel at that
// pixel's sample coordinates, as the raw values of every written slot (or
// the fractal sum). A graph holds y fixed, at its parameter or 0.
val probe(const Words& words, int i, int j) {
    try {
        const swatch::RenderSettings whole = prepare(words)->request.settings;
        const float x = swatch::pixel_coordinate(whole.origin_x, i, whole.scale);
        float y = swatch::pixel_coordinate(whole.origin_y, j, whole.scale);
        const bool graph = whole.look == swatch::Look::Graph;
        if (graph) {
            y = 0;
            for (const auto& [name, value] : whole.params) {
                if (name == "y") y = value;
            }
        }
        const std::unique_ptr<Prepared> p = prepare(words, true, [&](swatch::RenderRequest& r) {
            r.output_slots.clear();
            r.settings.size = {1, 1};
            r.settings.origin_x = x;
            r.settings.origin_y = y;
            r.settings.look = swatch::Look::Value;
            auto& params = r.settings.params;
            params.erase(std::remove_if(params.begin(), params.end(), [](const auto& q) { return q.first == "y"; }),
                         params.end());
        });
        const swatch::Image image = swatch::render(*p->binding, p->request.settings, "probing");
        val values = val::array();
        for (size_t k = 0; k < image.pixels.size(); ++k) {
            val entry = val::object();
            entry.set("name", image.names[k]);
            entry.set("value", nine_digits(image.pixels[k]));
            values.call<void>("push", entry);
        }
        val result = val::object();
        result.set("x", nine_digits(x));
        result.set("y", nine_digits(y));
        result.set("values", values);
        return result;
    } catch (const host::Error& e) {
        return failure(e.what());
    }
}

// Every row of every plug-in: its plug-in, the call that names it, its
// inputs and its written slots, for the page's controls.
val rows() {
    val list = val::array();
    for (const host::LinkedPlugin* linked = host::kLinkedPlugins; linked->file; ++linked) {
        const host::Plugin plugin = host::Plugin::open(linked->file);
        std::string name = linked->file;
        name = name.substr(0, name.find('.'));
        for (const host::Row& row : plugin.rows()) {
            const swatch::Binding binding(plugin, row);
            val entry = val::object();
            entry.set("plugin", name);
            entry.set("call", binding.call_text());
            entry.set("entry", binding.prototype().name);
            val inputs = val::array();
            for (const swatch::Input& in : binding.inputs()) inputs.call<void>("push", in.name);
            val outputs = val::array();
            for (const int s : binding.outputs()) outputs.call<void>("push", binding.output_name(s));
            entry.set("inputs", inputs);
            entry.set("outputs", outputs);
            list.call<void>("push", entry);
        }
    }
    return list;
}

}  // namespace

EMSCRIPTEN_BINDINGS(explorer) {
    emscripten::function("rows", &rows);
    emscripten::register_vector<std::string>("Words");
    emscripten::function("view", &view);
    emscripten::function("finish", &finish);
    emscripten::function("probe", &probe);
}
