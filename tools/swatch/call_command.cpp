// swatch call: binds a call to its row as a renderer would, calls it once and
// prints the result and every argument slot the entry point wrote, with the
// nine significant digits that bring a single back exactly; with --fractal,
// the fractal sum of the row at the values instead.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "binding.h"
#include "commands.h"
#include "fractal.h"
#include "host/error.h"
#include "plugin_files.h"

namespace swatch {
namespace {

void print_slot(const Binding& binding, const host::Frame& frame, int slot) {
    const std::string name = binding.output_name(slot);
    if (slot == 0) {
        std::printf("result (%s):", std::string(host::type_name(binding.prototype().result)).c_str());
    } else if (name == "slot " + std::to_string(slot)) {
        std::printf("%s:", name.c_str());
    } else {
        std::printf("%s (slot %d):", name.c_str(), slot);
    }
    for (int k = 0; k < frame.width(slot); ++k) std::printf(" %.9g", double(frame.slot(slot)[k]));
    std::printf("\n");
}

}  // namespace

int call_command(Arguments& args) {
    if (args.done()) throw host::Error("call needs a plug-in, a call such as 'float improvednoise(point)' and values");
    const host::Plugin plugin = open_plugin(args.take());
    if (args.done()) throw host::Error("call needs a call such as 'float " + plugin.family() + "(point)' after the plug-in");
    const Binding binding(plugin, plugin.match(host::parse_prototype(args.take())));

    std::vector<float> values;
    FractalOptions fractal;
    while (!args.done()) {
        const std::string word = args.take();
        if (!take_fractal_option(word, args, fractal)) values.push_back(parse_float(word, "value"));
    }
    check_fractal_options(fractal, false);
    const std::optional<Fractal> sum = fractal.kind ? std::optional<Fractal>(std::in_place, binding, fractal) : std::nullopt;
    host::Frame frame = binding.frame(values);
    const int status = frame.call(binding.row().entry);
    if (!frame.guards_intact()) throw host::Error("entry point '" + binding.prototype().name + "' wrote outside its slots");
    if (status != 0) {
        throw host::Error("entry point '" + binding.prototype().name + "' returned " + std::to_string(status));
    }

    if (sum) {
        std::printf("%s: %.9g\n", sum->function().c_str(), double(Fractal::Sampler(*sum).at(frame)));
        return 0;
    }
    if (binding.prototype().result != host::Type::Void) print_slot(binding, frame, 0);
    for (int s = 1; s < frame.slot_count(); ++s) {
        if (frame.written(s)) print_slot(binding, frame, s);
    }
    return 0;
}

}  // namespace swatch
