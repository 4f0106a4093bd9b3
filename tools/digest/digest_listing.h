// A digest listing: one line per row of each plug-in, its file name, row
// index, the hash of the row's pinned results (tools/results) and its
// prototype, such as
// "latticeops.so  2 8a61c0e2f0b9d311 float f_inoiseP (point)". Plug-ins built
// by any compiler, at any optimisation level, for any machine, must give the
// same lines; the digest tool prints them and swatch verify checks a machine
// against the listing its build recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace digest {

struct Line {
    std::string plugin;  // the plug-in's file name
    int row = 0;
    std::uint64_t digest = 0;
    std::string text;  // the row's prototype as its table holds it
};

// The name a listing gives the plug-in at path: its file name.
std::string plugin_name(const std::string& path);

// The line of a row of the plug-in. Throws host::Error for a row that does
// not parse or resolve.
Line line_of(const host::Plugin& plugin, const host::Row& row);
std::string format(const Line& line);

// Every line of a listing file; throws host::Error naming the file, and the
// line where one does not read as a digest line.
std::vector<Line> read_listing(const std::string& path);

}  // namespace digest
