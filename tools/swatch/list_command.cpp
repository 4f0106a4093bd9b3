// swatch list: each plug-in's family and rows, each as the call that binds to
// it (what call and render take) beside its entry point, whether that entry
// point resolves, and which slots the row writes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "binding.h"
#include "commands.h"
#include "plugin_files.h"
#include "row_choice.h"

namespace swatch {

const char kListHelp[] =
    "usage: swatch list [PLUGIN...]\n"
    "\n"
    "Prints each plug-in's family and rows: the call that binds to each row, in\n"
    "the form call and render take, its entry point, whether that resolves, and\n"
    "the slots the row writes (0 is the result; F1, F2, id, dx, dy, dz name the\n"
    "results written through arguments). call and render take the row's number\n"
    "or its whole line too. Without PLUGIN, every plug-in beside the tool.\n"
    "PLUGIN is a path when it holds a slash, else a plug-in beside the tool.\n"
    "\n"
    "examples:\n"
    "  swatch list\n"
    "  swatch list featureops ./mine.so\n";

namespace {

struct Line {
    std::string row, call, entry, resolves, writes;
};

std::vector<Line> lines_of(const host::Plugin& plugin) {
    std::vector<Line> lines = {{"row", "call", "entry point", "resolves", "writes"}};
    for (const host::Row& row : plugin.rows()) {
        // A row that does not parse shows its text as the table holds it.
        Line line{std::to_string(row.index), row.prototype ? call_of(plugin, row) : row.text,
                  row.prototype ? row.prototype->name : "-", "yes", "-"};
        if (!row.prototype) {
            line.resolves = "does not parse";
        } else if (!row.entry) {
            line.resolves = "no";
        } else {
            line.writes = Binding(plugin, row).describe_outputs();
        }
        lines.push_back(line);
    }
    return lines;
}

void print(const host::Plugin& plugin) {
    std::printf("%s: family %s, %zu rows\n", plugin.path().c_str(), plugin.family().c_str(), plugin.rows().size());
    const std::vector<Line> lines = lines_of(plugin);
    size_t widths[4] = {};
    for (const Line& l : lines) {
        const std::string* cells[4] = {&l.row, &l.call, &l.entry, &l.resolves};
        for (int c = 0; c < 4; ++c) widths[c] = std::max(widths[c], cells[c]->size());
    }
    for (const Line& l : lines) {
        std::printf("  %*s  %-*s  %-*s  %-*s  %s\n", static_cast<int>(widths[0]), l.row.c_str(), static_cast<int>(widths[1]),
                    l.call.c_str(), static_cast<int>(widths[2]), l.entry.c_str(), static_cast<int>(widths[3]),
                    l.resolves.c_str(), l.writes.c_str());
    }
    for (const std::string& warning : plugin.warnings()) std::printf("  warning: %s\n", warning.c_str());
}

}  // namespace

int list_command(Arguments& args) {
    std::vector<std::string> paths;
    while (!args.done()) paths.push_back(args.take());
    if (paths.empty()) paths = plugins_beside_tool();
    // Every plug-in loads before anything prints, so that a bad one stops the
    // listing with its error alone.
    std::vector<host::Plugin> plugins;
    for (const std::string& path : paths) plugins.push_back(open_plugin(path));
    for (size_t i = 0; i < plugins.size(); ++i) {
        if (i) std::printf("\n");
        print(plugins[i]);
    }
    return 0;
}

}  // namespace swatch
