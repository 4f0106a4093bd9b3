// swatch: look at, call and bake the noise plug-ins through the stand-in host.
// Every failure is one line on stderr and exit status 2.
#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"
#include "host/error.h"

namespace {

constexpr const char kUsage[] =
    "usage: swatch list [PLUGIN...]\n"
    "       swatch call PLUGIN 'RESULT FAMILY(ARGTYPES)' VALUE...\n"
    "       swatch render PLUGIN 'RESULT FAMILY(ARGTYPES)' -o FILE [options]\n"
    "       swatch gallery [-o DIR] [--size WxH] [--threads N] [PLUGIN...]\n"
    "       swatch verify [PLUGIN...]\n"
    "\n"
    "PLUGIN is a path, or the name of a plug-in beside the tool (latticeops).\n"
    "Without PLUGIN, list, gallery and verify take every plug-in beside the tool.\n"
    "\n"
    "call: one value per argument single (three for a point); values for the\n"
    "  trailing arguments the row writes (F1, a derivative) may be left off.\n"
    "  Prints the result and every argument slot the call wrote.\n"
    "\n"
    "verify: the digest of every row's results, against the digest the build\n"
    "  recorded beside the plug-ins; prints each row that differs, exit status 1.\n"
    "\n"
    "render options:\n"
    "  -o FILE              a .png, or a .exr of float values where built with OpenEXR\n"
    "  --size WxH           pixels (256x256)\n"
    "  --origin X,Y         the coordinates of the top-left pixel (0,0)\n"
    "  --scale S            coordinate step from one pixel to the next (0.03125)\n"
    "  --param NAME=VALUE   an input no pixel feeds: z, w, angle... (0)\n"
    "  --output SLOT[,SLOT] the written slot to show, by number or name (F2, id)\n"
    "  --range LO:HI|auto   values shown as black and white (the family's usual)\n"
    "  --look LOOK          value, ids (false colour), normals (from derivatives)\n"
    "                       or graph (the value along x) (value)\n"
    "  --depth 8|16         bits per PNG sample (8)\n"
    "  --threads N          threads to render on (every core)\n";

struct Command {
    const char* name;
    int (*run)(swatch::Arguments&);
};

constexpr Command kCommands[] = {
    {"list", swatch::list_command},
    {"call", swatch::call_command},
    {"render", swatch::render_command},
    {"gallery", swatch::gallery_command},
    {"verify", swatch::verify_command},
};

// One line, whatever the message holds.
void report(const char* message) {
    std::string line = message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "swatch: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "-h" || name == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        try {
            swatch::Arguments args(argc, argv, 2);
            return command.run(args);
        } catch (const std::exception& e) {
            report(e.what());
            return 2;
        }
    }
    report(("unknown command '" + name + "'; try swatch help").c_str());
    return 2;
}
