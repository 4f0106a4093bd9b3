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
#include "row_choice.h"

namespace swatch {

// A const at namespace scope has internal linkage by default. The extern declaration in
// commands.h, included above, is what lets other sources refer to this array.
const char kCallHelp[] =
    "usage: swatch call PLUGIN CALL VALUE...\n"
    "\n"
    "Calls one row once and prints its result and every argument slot it\n"
    "wrote, with nine significant digits, enough to read each single back.\n"
    "\n"
    "  PLUGIN  a path when it holds a slash, else a plug-in beside the tool\n"
    "  CALL    a row as swatch list shows it: its call, 'color simplexnoise(point)',\n"
    "          its number (14), its whole line pasted, or its entry point,\n"
    "          v_snoiseP (the first row it serves)\n"
    "  VALUE   one per argument single, in order, three for a point; values\n"
    "          of the trailing arguments the row writes (F1, dx) may be left off\n"
    "\n"
    "With --fractal, prints the fractal sum of the row at the values instead,\n"
    "named by the header's function that computes it. Options take their value\n"
    "as the next word or after '=' (--octaves=6); one given twice keeps its\n"
    "last value.\n"
    "\n"
    SWATCH_FRACTAL_HELP
    "\n"
    "examples:\n"
    "  swatch call latticeops 'float improvednoise(point)' 0.5 1.25 2\n"
    "  swatch call latticeops f_inoiseP 0.5 1.25 2\n"
    "  swatch call featureops 'void cellularnoise(point, float, float, float)' 0.3 0.2 0.1\n"
    "  swatch call latticeops 'float improvednoise(point)' --fractal fbm --octaves 4.5 0.3 0.7 1.1\n";

namespace {

// Prints the slot's label and then its singles on one line, as many as the frame says the slot is
// wide. Each single is widened to double, which is exact, so 0.1f prints as 0.100000001 and reads
// back as the same single.
void print_slot(const Binding& binding, const host::Frame& frame, int slot) {
    const std::string name = binding.output_name(slot);
    if (slot == 0) {
        std::printf("result (%s):", std::string(host::type_name(binding.prototype().result)).c_str());
    } else if (name == "slot " + std::to_string(slot)) {
        // output_name falls back to "slot N" when it has no better name; the other branch would
        // then print the number twice.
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
    const RowChoice choice = choose_row(plugin, args.take());
    // The binding keeps references to the plug-in and the row, so both must outlive it; as locals
    // declared earlier they are destroyed after it.
    const Binding binding(plugin, *choice.row);

    std::vector<float> values;
    FractalOptions fractal;
    while (!args.done()) {
        const std::string word = args.take();
        // Options and values may be mixed. Any word that is not a fractal option goes to
        // parse_float, so -0.5 is not mistaken for an option because of its dash.
        if (!take_fractal_option(word, args, fractal)) values.push_back(parse_float(word, "value"));
    }
    // This waits until the loop has ended because --fractal may follow its parameters. A single
    // call has no pixel step, hence false.
    check_fractal_options(fractal, false);
    const std::optional<Fractal> sum = fractal.kind ? std::optional<Fractal>(std::in_place, binding, fractal) : std::nullopt;
    host::Frame frame = binding.frame(values);
    if (!choice.note.empty()) note(choice.note);
    // The row is called once even when a sum is wanted, so its guards and status are checked
    // before anything is printed. The guards come first: a stray write is reported as such
    // whatever status came back.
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
    // This asks the frame of this very call which slots were written, not the list that the
    // binding found earlier.
    for (int s = 1; s < frame.slot_count(); ++s) {
        if (frame.written(s)) print_slot(binding, frame, s);
    }
    return 0;
}

}  // namespace swatch
