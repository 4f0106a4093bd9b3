// swatch render: one row over a grid of pixels, written to a PNG or EXR.
#include <chrono>
#include <cstdio>
#include <string>

#include "binding.h"
#include "commands.h"
#include "host/error.h"
#include "image_file.h"
#include "plugin_files.h"
#include "render.h"

namespace swatch {
namespace {

struct Request {
    std::string plugin;
    std::string call;
    std::string output_file;
    std::string output_slots;
    bool range_given = false;
    int depth = 8;
    RenderSettings settings;
};

std::pair<std::string, float> parse_param(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw host::Error("bad parameter '" + text + "': expected NAME=VALUE");
    }
    const std::string name = text.substr(0, equals);
    return {name, parse_float(text.substr(equals + 1), "parameter " + name)};
}

Request parse_request(Arguments& args) {
    Request r;
    std::vector<std::string> positional;
    while (!args.done()) {
        const std::string word = args.take();
        if (word == "-o") {
            r.output_file = args.value_of(word);
        } else if (word == "--size") {
            r.settings.size = parse_size(args.value_of(word));
        } else if (word == "--origin") {
            parse_pair(args.value_of(word), "origin", r.settings.origin_x, r.settings.origin_y);
        } else if (word == "--scale") {
            r.settings.scale = parse_scale(args.value_of(word));
        } else if (word == "--param") {
            r.settings.params.push_back(parse_param(args.value_of(word)));
        } else if (word == "--output") {
            r.output_slots = args.value_of(word);
        } else if (word == "--range") {
            r.settings.range = parse_range(args.value_of(word));
            r.range_given = true;
        } else if (word == "--look") {
            r.settings.look = parse_look(args.value_of(word));
        } else if (word == "--depth") {
            const std::string depth = args.value_of(word);
            if (depth != "8" && depth != "16") throw host::Error("bad depth '" + depth + "': expected 8 or 16");
            r.depth = std::stoi(depth);
        } else if (word == "--threads") {
            r.settings.threads = parse_int(args.value_of(word), "thread count", 1, 1024);
        } else if (!word.empty() && word[0] == '-') {
            throw host::Error("unknown render option '" + word + "'; try swatch help");
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() != 2) {
        throw host::Error("render takes a plug-in and a call such as 'float improvednoise(point)', then options");
    }
    if (r.output_file.empty()) throw host::Error("render needs -o FILE");
    r.plugin = positional[0];
    r.call = positional[1];
    return r;
}

std::vector<int> parse_output_slots(const Binding& binding, const std::string& text) {
    std::vector<int> slots;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        slots.push_back(binding.output_slot(text.substr(start, comma - start)));
        if (comma == std::string::npos) return slots;
        start = comma + 1;
    }
}

}  // namespace

int render_command(Arguments& args) {
    Request r = parse_request(args);
    const host::Plugin plugin = open_plugin(r.plugin);
    const Binding binding(plugin, plugin.match(host::parse_prototype(r.call)));
    RenderSettings& settings = r.settings;
    if (!r.output_slots.empty()) settings.outputs = parse_output_slots(binding, r.output_slots);
    resolve(binding, settings);
    if (!r.range_given) settings.range = default_range(binding, settings.outputs.front());

    ImageFile file(r.output_file);
    settings.raw_values = file.format() == ImageFormat::Exr;
    const auto start = std::chrono::steady_clock::now();
    const Image image = render(binding, settings, "rendering " + r.output_file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    file.write(image, r.depth);
    // A graph calls the row once per column.
    const double pixels = double(settings.size.width) * (settings.look == Look::Graph ? 1 : settings.size.height);
    std::printf("%s: %dx%d %s, %s; rendered on %d threads in %.3f s, %.3g pixels/s\n", r.output_file.c_str(),
                image.width, image.height, image.channels == 3 ? "RGB" : "grey",
                describe(binding, settings, image).c_str(), settings.threads, seconds, pixels / seconds);
    return 0;
}

}  // namespace swatch
