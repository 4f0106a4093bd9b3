// The digest of a row: a 64-bit hash of the bits of every slot after each of
// a fixed set of calls, over inputs of every kind (plain, integers, halves,
// tiny negatives, a step from a cell boundary, large, ties between axes, and
// the special values in every position). Plug-ins built by any compiler, at
// any optimisation level, for any machine, must give the same digests; the
// digest tool prints them and swatch verify checks a machine against them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace digest {

// The row's digest. The row's entry point must resolve.
std::uint64_t row_digest(const host::Row& row);

// One row of a digest listing, a line of text such as
// "latticeops.so  2 8a61c0e2f0b9d311 float f_inoiseP (point)".
struct Line {
    std::string plugin;  // the plug-in's file name
    int row = 0;
    std::uint64_t digest = 0;
    std::string text;  // the row's prototype as its table holds it
};

// The name a listing gives the plug-in at path: its file name.
std::string plugin_name(const std::string& path);

// The line of a row of the plug-in at path.
Line line_of(const std::string& path, const host::Row& row);
std::string format(const Line& line);

// Every line of a listing file; throws host::Error naming the file, and the
// line where one does not read as a digest line.
std::vector<Line> read_listing(const std::string& path);

}  // namespace digest
