// swatch verify: computes the digest of every row of the plug-ins and
// compares it with the digest the build recorded beside them (digest.txt,
// installed with the plug-ins), so that a machine is trusted to draw the
// pattern the build drew only when every row agrees. Prints each row that
// differs and exits 1 if any does.
#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "plugin_files.h"
#include "digest_listing.h"

namespace swatch {

const char kVerifyHelp[] =
    "usage: swatch verify [PLUGIN...]\n"
    "\n"
    "Computes the digest of every row of the plug-ins named, or of every plug-in\n"
    "beside the tool: a hash of the row's results over a fixed set of inputs of\n"
    "every kind. Compares it with the digest the build recorded beside the\n"
    "plug-ins (digest.txt, installed with them) and prints each row that\n"
    "differs, with exit status 1; without PLUGIN, the rows of recorded plug-ins\n"
    "missing from the folder differ too. Exit status 0 means this machine gives\n"
    "the bits the build gave. PLUGIN is a path when it holds a slash, else a\n"
    "plug-in beside the tool.\n"
    "\n"
    "examples:\n"
    "  swatch verify\n"
    "  swatch verify latticeops ./mine/featureops.so\n";

namespace {

using Key = std::pair<std::string, int>;  // plug-in file name, row index

// Sixteen digits and the terminating null fill text exactly; leading zeros are kept, so every
// digest prints at the same width.
std::string hex(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    return text;
}

std::string name_of(const std::string& plugin, int row, const std::string& text) {
    return plugin + " row " + std::to_string(row) + " \"" + text + "\"";
}

// Holds the recorded lines by plug-in and row, and prints and counts each difference as it is
// found. expect_every_plugin relies on the file names that check gathers, so it must come after
// the last check.
class Comparison {
public:
    explicit Comparison(const std::vector<digest::Line>& recorded) {
        // emplace keeps the first line if a plug-in and row are recorded twice.
        for (const digest::Line& line : recorded) recorded_.emplace(Key{line.plugin, line.row}, line);
    }

    // Compares in both directions: first each row of the plug-in against its recorded line, then
    // the recorded lines against the number of rows the plug-in has.
    void check(const host::Plugin& plugin) {
        const std::string file = digest::plugin_name(plugin.path());
        checked_.insert(file);
        for (const host::Row& row : plugin.rows()) {
            ++rows_;
            const auto found = recorded_.find({file, row.index});
            const std::string name = name_of(file, row.index, row.text);
            // Without an entry point there is nothing to call for a digest, so the row counts as a
            // difference whether or not it is recorded.
            if (!row.entry) {
                differ(name + ": cannot be called here");
                continue;
            }
            const std::uint64_t computed = digest::line_of(plugin, row).digest;
            if (found == recorded_.end()) {
                differ(name + ": " + hex(computed) + " here, not in the recorded digest");
            } else if (found->second.digest != computed || found->second.text != row.text) {
                // The text counts as well as the digest, so a line recorded for another prototype
                // at this index differs even when the hashes agree; the message then quotes the
                // recorded text.
                differ(name + ": " + hex(computed) + " here, " + hex(found->second.digest) + " recorded" +
                       (found->second.text == row.text ? "" : " for \"" + found->second.text + "\""));
            }
        }
        // Keys sort by file name, then row, so one plug-in's lines are adjacent and lower_bound
        // finds the first. For a plug-in of 16 rows, recorded rows 0 to 15 are passed over and 16
        // onwards are reported.
        for (auto it = recorded_.lower_bound({file, 0}); it != recorded_.end() && it->first.first == file; ++it) {
            if (it->first.second >= static_cast<int>(plugin.rows().size())) {
                differ(name_of(file, it->first.second, it->second.text) + ": recorded, but the plug-in has no such row");
            }
        }
    }

    // Every recorded plug-in that was not checked.
    void expect_every_plugin(const std::string& folder) {
        // Reports one difference for each recorded row of an absent plug-in, not one for the whole
        // plug-in.
        for (const auto& [key, line] : recorded_) {
            if (!checked_.count(key.first)) differ(name_of(key.first, key.second, line.text) + ": recorded, but not in " + folder);
        }
    }

    int rows() const { return rows_; }
    int differing() const { return differing_; }

private:
    void differ(const std::string& message) {
        ++differing_;
        std::printf("%s\n", message.c_str());
    }

    std::map<Key, digest::Line> recorded_;
    std::set<std::string> checked_;
    // Counts rows of the checked plug-ins, while differing_ also takes in recorded rows with no
    // counterpart and so can exceed it.
    int rows_ = 0;
    int differing_ = 0;
};

// "1 row", "16 rows".
std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

int verify_command(Arguments& args) {
    std::vector<std::string> paths;
    while (!args.done()) paths.push_back(args.take());
    // Settled before paths is filled in, since afterwards an empty command line could not be told
    // from a list of names.
    const bool every = paths.empty();
    if (every) paths = plugins_beside_tool();
    // The one listing in this folder serves every plug-in, including one given by a path
    // elsewhere.
    const std::string folder = plugin_folder();
    const std::string recorded = folder + "/digest.txt";
    Comparison comparison(digest::read_listing(recorded));
    // Every plug-in loads before anything prints, so that a bad one stops the
    // run with its error alone.
    std::vector<host::Plugin> plugins;
    for (const std::string& path : paths) plugins.push_back(open_plugin(path));
    for (const host::Plugin& plugin : plugins) comparison.check(plugin);
    // When plug-ins were named, the other recorded ones were simply not asked for, so their
    // absence is no difference.
    if (every) comparison.expect_every_plugin(folder);
    if (comparison.differing()) {
        std::printf("swatch verify: %s from the digest recorded in %s\n",
                    counted(comparison.differing(), "row differs", "rows differ").c_str(), recorded.c_str());
        return 1;
    }
    std::printf("swatch verify: all %s of %s give the digest recorded in %s\n",
                counted(comparison.rows(), "row", "rows").c_str(),
                counted(int(plugins.size()), "plug-in", "plug-ins").c_str(), recorded.c_str());
    return 0;
}

}  // namespace swatch
