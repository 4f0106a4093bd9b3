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
    "       swatch call PLUGIN CALL VALUE...\n"
    "       swatch render PLUGIN CALL -o FILE [options]\n"
    "       swatch gallery [-o DIR] [--size WxH] [--threads N] [PLUGIN...]\n"
    "       swatch verify [PLUGIN...]\n"
    "       swatch COMMAND --help | swatch --version\n"
    "\n"
    "PLUGIN is a path when it holds a slash (./mine.so), else the name of a\n"
    "plug-in in the folder beside the tool (latticeops or latticeops.so).\n"
    "CALL is a row as swatch list shows it: its call, 'float improvednoise(point)',\n"
    "its number, 2, its whole line pasted, or its entry point, f_inoiseP.\n"
    "\n"
    "swatch COMMAND --help shows the options of each command, with an example.\n";

// Lookup by name, the help texts and dispatch all read this table, so a new command needs its
// entry here as well as its line in kUsage.
constexpr swatch::Command kCommands[] = {
    {"list", swatch::list_command, swatch::kListHelp},
    {"call", swatch::call_command, swatch::kCallHelp},
    {"render", swatch::render_command, swatch::kRenderHelp},
    {"gallery", swatch::gallery_command, swatch::kGalleryHelp},
    {"verify", swatch::verify_command, swatch::kVerifyHelp},
};

// One line, whatever the message holds.
void report(const char* message) {
    std::string line = message;
    for (char& c : line) {
        // A message of two lines comes out as one, with a space where the break was.
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "swatch: %s\n", line.c_str());
}

// Matches the whole name, with no abbreviations. The result points into the static table, or is
// null for an unknown name.
const swatch::Command* find_command(const std::string& name) {
    for (const swatch::Command& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Usage goes to stderr with status 2 here, but to stdout with status 0 when help is asked for.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--version") {
        std::printf("swatch (shadeops) %s, %s .exr output\n", SWATCH_VERSION, SWATCH_EXR ? "with" : "without");
        return 0;
    }
    if (name == "help" || name == "-h" || name == "--help") {
        // An unknown topic falls back to the general usage and still exits with 0.
        const swatch::Command* topic = argc > 2 ? find_command(argv[2]) : nullptr;
        std::fputs(topic ? topic->help : kUsage, stdout);
        return 0;
    }
    const swatch::Command* command = find_command(name);
    if (!command) {
        report(("unknown command '" + name + "'; try swatch help").c_str());
        return 2;
    }
    try {
        // Starts at word 2, past the program and command names. It is built inside the try so that
        // an exception from reading the words is reported like one from the command.
        swatch::Arguments args(argc, argv, 2);
        // Checked before the command runs, so a request for help works even when required words
        // such as PLUGIN are absent.
        if (args.wants_help()) {
            std::fputs(command->help, stdout);
            return 0;
        }
        return command->run(args);
    } catch (const std::exception& e) {
        report(e.what());
        return 2;
    }
}
