// The committed file of pinned results, and the comparison of a build's
// results with it.
//
// The file is text: comment lines start with '#'; each subject is a line
// "[name]", a line "hash <16 hex digits>", then one line per sampled call,
// "call <argument singles> -> <slot singles>", each single written with nine
// significant digits (which bring it back exactly) and every NaN as "nan".
#pragma once

#include <string>
#include <vector>

#include "pinned_results.h"

namespace results {

std::string golden_text(const std::vector<Pinned>& pinned, const std::string& header);

// Throws host::Error naming the line that cannot be read.
std::vector<Pinned> parse_golden(const std::string& text);

// One line per difference: each subject of got whose results differ from the
// file's, with the sampled calls that changed, and each subject of got that
// the file lacks. Subjects of the file that got lacks are not reported, so a
// maker of some of the subjects can be compared on its own.
std::vector<std::string> differences(const std::vector<Pinned>& golden, const std::vector<Pinned>& got);

// The names of the file's subjects that got lacks.
std::vector<std::string> missing(const std::vector<Pinned>& golden, const std::vector<Pinned>& got);

// The file's subjects; throws host::Error naming the file and what is wrong.
std::vector<Pinned> read_golden(const std::string& path);

// Writes the file whole through a temporary beside it, or throws host::Error.
void write_golden(const std::string& path, const std::string& text);

// Prints every difference of got from the file at path, and returns whether
// there is none; maker names what made got in the messages.
bool matches_golden(const std::string& path, const std::vector<Pinned>& golden, const std::vector<Pinned>& got,
                    const std::string& maker);

// The commands of a golden tool with one maker: check returns 0 when got
// matches the file and 1 otherwise; write replaces the file with got under
// the header and returns 0. Both throw host::Error as above.
int check_golden(const std::string& path, const std::vector<Pinned>& got);
int write_golden(const std::string& path, const std::vector<Pinned>& got, const std::string& header);

}  // namespace results
