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
#include "row_choice.h"

namespace swatch {
namespace {

// A float file holds the values themselves: what shapes display colours has
// no meaning there, and is refused rather than ignored.
void refuse_display_options(const RenderRequest& r) {
    const char* option = r.range_given                      ? "--range"
                         : r.depth_given                    ? "--depth"
                         : r.settings.look != Look::Value ? "--look"
                                                            : nullptr;
    if (option) {
        throw host::Error(std::string(option) + " shapes display colours, which '" + r.output_file +
                          "' does not hold: a .exr holds the raw values of the slots --output names; drop " + option +
                          " or write a .png");
    }
}

}  // namespace

int render_command(Arguments& args) {
    RenderRequest r = parse_render_request(args);
    const host::Plugin plugin = open_plugin(r.plugin);
    const RowChoice choice = choose_row(plugin, r.call);
    const Binding binding(plugin, *choice.row);
    const bool float_file = image_format(r.output_file) == ImageFormat::Exr;
    if (float_file) refuse_display_options(r);
    settle(binding, r, float_file);
    const RenderSettings& settings = r.settings;

    ImageFile file(r.output_file);
    // With the image on stdout, what the tool says goes to stderr.
    std::FILE* report = file.to_stdout() ? stderr : stdout;
    if (!choice.note.empty()) note(choice.note);
    const auto start = std::chrono::steady_clock::now();
    const Image image = render(binding, settings, "rendering " + r.output_file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    file.write(image, r.depth);
    // A graph calls the row once per column.
    const double pixels = double(settings.size.width) * (settings.look == Look::Graph ? 1 : settings.size.height);
    // A float file's channels are named in the description.
    const std::string kind = settings.raw_values ? "" : image.channels == 3 ? "RGB, " : "grey, ";
    std::fprintf(report, "%s: %dx%d %s%s; rendered on %d threads in %.3f s, %.3g pixels/s\n",
                 file.to_stdout() ? "standard output" : r.output_file.c_str(), image.width, image.height, kind.c_str(),
                 describe(binding, settings, image).c_str(), settings.threads, seconds, pixels / seconds);
    return 0;
}

}  // namespace swatch
