/*
 * Makes, prints and reads back the lines of a digest listing. line_of takes the hash of a row's
 * pinned results, format turns the line into text, and read_listing parses such text, refusing the
 * whole file at the first malformed line.
 */
#include "digest_listing.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/error.h"
#include "pinned_results.h"

namespace digest {
namespace {

bool all_of(const std::string& word, const char* digits) {
    return !word.empty() && word.find_first_not_of(digits) == std::string::npos;
}

}  // namespace

// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
// name.
std::string plugin_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

Line line_of(const host::Plugin& plugin, const host::Row& row) {
    // Asks for 0 sample calls, as only the hash goes into the line.
    return {plugin_name(plugin.path()), row.index, results::pin(results::row_subject(plugin, row), 0).hash, row.text};
}

std::string format(const Line& line) {
    char head[64];
    std::snprintf(head, sizeof head, " %2d %016" PRIx64 " ", line.row, line.digest);
    return line.plugin + head + line.text;
}

std::vector<Line> read_listing(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw host::Error("cannot read the digest listing '" + path + "': " + std::strerror(errno));
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream words(text);
        std::string plugin, row, value, prototype;
        // The prototype contains spaces, so it is taken as the rest of the line once std::ws has
        // skipped the gap before it.
        words >> plugin >> row >> value >> std::ws;
        std::getline(words, prototype);
        // The limits on length also keep the conversions below from overflowing: four decimal
        // digits fit an int and 16 hex digits fit 64 bits.
        const bool valid = !plugin.empty() && all_of(row, "0123456789") && row.size() <= 4 && value.size() == 16 &&
                           all_of(value, "0123456789abcdef") && !prototype.empty();
        if (!valid) {
            throw host::Error("digest listing '" + path + "' line " + std::to_string(number) +
                              " is not 'PLUGIN ROW DIGEST PROTOTYPE'");
        }
        lines.push_back({plugin, std::stoi(row), std::stoull(value, nullptr, 16), prototype});
    }
    return lines;
}

}  // namespace digest
