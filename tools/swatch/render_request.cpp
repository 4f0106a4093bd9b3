/*
 * Turns the words after swatch render into a RenderRequest, then fits that request to a row. There
 * are two calls because the words are read before a row is known: parse_render_request checks
 * their form and keeps slot names as text; settle, given the binding, looks those names up, picks
 * slots and look where none were asked for, runs resolve and sets the range. The given flags tell
 * the second call which options were typed, so that its choices replace only what was left out.
 */
#include "render_request.h"

#include <algorithm>
#include <vector>

#include "commands.h"
#include "host/error.h"
#include "shown_view.h"

namespace swatch {

// The defaults in parentheses are typed by hand and must follow the code: 256x256 and 0.03125 are
// the size and the 1/32 scale of RenderSettings. SWATCH_FRACTAL_HELP is joined by literal
// concatenation, so it has to expand to a string literal.
const char kRenderHelp[] =
    "usage: swatch render PLUGIN CALL -o FILE [options]\n"
    "\n"
    "Renders one row over a grid of pixels: pixel (i, j) samples x = X + i*S,\n"
    "y = Y + j*S, rows going down. PLUGIN and CALL as for swatch call. Options\n"
    "take their value as the next word or after '=' (--size=64x64); one given\n"
    "twice keeps its last value (--param, its last for each NAME). A PNG shows\n"
    "the row as the gallery does unless --output or --look says otherwise.\n"
    "\n"
    "  -o FILE              a .png, '-' for a PNG on standard output, or a .exr\n"
    "                       of the raw float values, one channel per written\n"
    "                       single (Y; R, G, B; F1, F2, id; dx, dy, dz)\n"
    "  --size WxH           pixels (256x256)\n"
    "  --origin X,Y         the coordinates of the top-left pixel (0,0)\n"
    "  --scale S            coordinate step from one pixel to the next (0.03125)\n"
    "  --param NAME=VALUE   an input no pixel feeds: z, w, angle... (0)\n"
    "  --output SLOT[,SLOT] the written slots to show or store, by number or name\n"
    "                       (F2; dx,dy): a PNG shows one, or two or three\n"
    "                       derivatives as normals; a .exr takes any set, and\n"
    "                       every written slot by default (for a PNG, the\n"
    "                       derivatives, else the last argument written, else\n"
    "                       the result)\n"
    "PNG only, since they shape display colours:\n"
    "  --range LO:HI|auto   values shown as black and white (the family's usual)\n"
    "  --look LOOK          value, ids (false colour), normals (from derivatives)\n"
    "                       or graph (the value along x) (the one that suits\n"
    "                       the slots: normals, ids for an identifier, graph for\n"
    "                       a row of one coordinate, else value)\n"
    "  --depth 8|16         bits per PNG sample (8)\n"
    "and\n"
    "  --threads N          threads that render rows (every core)\n"
    "  --engine E           plugins, a call of the row per pixel, as a renderer\n"
    "                       makes it (the default), or library, libshadeops's\n"
    "                       grid form per row of pixels, the same bits\n"
    SWATCH_FRACTAL_HELP
    "  --width pixel        the pixel step as the filter width\n"
    "\n"
    "examples:\n"
    "  swatch render latticeops 'color improvednoise(point)' -o cloud.png --size=512x512\n"
    "  swatch render featureops worleyP_FFF -o cells.exr --output F1,F2\n"
    "  swatch render swirlops fD_srdnoise2 -o - --look normals --param angle=0.5 > tilt.png\n"
    "  swatch render trigridops 'float simplexnoise(point)' --fractal ridged --octaves 6 --width pixel -o ridges.png\n";

namespace {

// Splits at the first '=', so "angle=0.5" gives angle and 0.5, while "=0.5" is refused for its
// empty name. Whether the row has such an input is left to resolve.
std::pair<std::string, float> parse_param(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw host::Error("bad parameter '" + text + "': expected NAME=VALUE");
    }
    const std::string name = text.substr(0, equals);
    return {name, parse_float(text.substr(equals + 1), "parameter " + name)};
}

// Keeps the order typed, which becomes the channel order of a float file: "F2,F1" stores F2 first.
std::vector<int> parse_output_slots(const Binding& binding, const std::string& text) {
    std::vector<int> slots;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last name comma is npos, and substr cuts the oversized count at the end of the
        // text. A trailing comma yields an empty name, which goes to output_slot like the others.
        const std::string name = text.substr(start, comma - start);
        const int slot = binding.output_slot(name);
        // Compares slot numbers rather than spellings, so "F2,4" is caught when F2 is slot 4.
        if (std::find(slots.begin(), slots.end(), slot) != slots.end()) {
            throw host::Error("bad output slot '" + name + "': " + text + " names slot " + std::to_string(slot) + " twice");
        }
        slots.push_back(slot);
        if (comma == std::string::npos) return slots;
        start = comma + 1;
    }
}

}  // namespace

// Options and the two positional words may come in any mix. Repeated options overwrite the earlier
// value, except --param, which appends and leaves the choice of the last value to the code that
// reads the list.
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
            // Stays text until settle, because names such as F2 mean a slot only for a particular
            // row.
            r.output_slots = args.value_of(word);
        } else if (word == "--range") {
            r.settings.range = parse_range(args.value_of(word));
            r.range_given = true;
        } else if (word == "--look") {
            r.settings.look = parse_look(args.value_of(word));
            r.look_given = true;
        } else if (word == "--depth") {
            const std::string depth = args.value_of(word);
            // Compared as text, so "08" is refused and the stoi below cannot fail.
            if (depth != "8" && depth != "16") throw host::Error("bad depth '" + depth + "': expected 8 or 16");
            r.depth = std::stoi(depth);
            r.depth_given = true;
        } else if (word == "--engine") {
            r.settings.engine = parse_engine(args.value_of(word));
        } else if (word == "--threads") {
            // Without this option the count stays 0, which resolve turns into the number of cores.
            r.settings.threads = parse_int(args.value_of(word), "thread count", 1, 1024);
        } else if (take_fractal_option(word, args, r.settings.fractal)) {
        } else if (!word.empty() && word[0] == '-') {
            // Reached only after the known options and the fractal ones have been tried. The '-'
            // of "-o -" does not get here, since value_of has already taken it as the file name.
            throw host::Error("unknown render option '" + word + "'; try swatch render --help");
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() != 2) {
        throw host::Error("render takes a plug-in and a call such as 'float improvednoise(point)', then options");
    }
    if (r.output_file.empty()) throw host::Error("render needs -o FILE");
    // Done after the loop, when the fractal options are all in, whatever order they were typed in.
    check_fractal_options(r.settings.fractal, true);
    r.plugin = positional[0];
    r.call = positional[1];
    return r;
}

// Must run before render, and changes the request in place. Slots named by the user are set first,
// so the later steps choose slots only where the list is still empty.
void settle(const Binding& binding, RenderRequest& r, bool float_file) {
    RenderSettings& settings = r.settings;
    if (!r.output_slots.empty()) settings.outputs = parse_output_slots(binding, r.output_slots);
    if (float_file) {
        // Set ahead of resolve, whose slot test lets several slots through only for raw values.
        settings.raw_values = true;
        // A sum is left without slots here, since resolve_fractal refuses a list that is not
        // empty.
        if (settings.outputs.empty() && !settings.fractal.kind) settings.outputs = binding.outputs();
    } else if (!r.look_given && !settings.fractal.kind) {
        // As the gallery shows the row, or the look that suits the slots asked for.
        if (settings.outputs.empty()) settings.outputs = shown_outputs(binding);
        // Runs once the slots are known, as the look is chosen from them. With --look given this
        // branch is skipped, and an empty list gets that look's defaults in resolve.
        settings.look = shown_look(binding, settings.outputs);
    }
    resolve(binding, settings);
    // Has to follow resolve, which guarantees at least one slot for front(). A range the user
    // typed is kept as it is.
    if (!r.range_given) {
        // A fractal sum's range depends on its parameters: read it off the image.
        settings.range = settings.fractal.kind ? std::nullopt : default_range(binding, settings.outputs.front());
    }
}

}  // namespace swatch
