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
#include "render_request.h"

namespace swatch {
namespace {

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
    RenderRequest r = parse_render_request(args);
    const host::Plugin plugin = open_plugin(r.plugin);
    const Binding binding(plugin, plugin.match(host::parse_prototype(r.call)));
    RenderSettings& settings = r.settings;
    if (!r.output_slots.empty()) settings.outputs = parse_output_slots(binding, r.output_slots);
    resolve(binding, settings);
    if (!r.range_given) {
        // A fractal sum's range depends on its parameters: read it off the image.
        settings.range = settings.fractal.kind ? std::nullopt : default_range(binding, settings.outputs.front());
    }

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
