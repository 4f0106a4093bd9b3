#include "render_request.h"

#include <vector>

#include "host/error.h"

namespace swatch {


namespace {

std::pair<std::string, float> parse_param(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw host::Error("bad parameter '" + text + "': expected NAME=VALUE");
    }
    const std::string name = text.substr(0, equals);
    return {name, parse_float(text.substr(equals + 1), "parameter " + name)};
}

}  // namespace

RenderRequest parse_render_request(Arguments& args) {
    RenderRequest r;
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
        } else if (take_fractal_option(word, args, r.settings.fractal)) {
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
    check_fractal_options(r.settings.fractal, true);
    r.plugin = positional[0];
    r.call = positional[1];
    return r;
}

}  // namespace swatch
