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

// The commands of a golden tool: compares got with the file at path, printing
// every difference, and returns 0 when there is none, else 1; or writes got
// to it under the header, replacing it whole. Throw host::Error when the file
// cannot be read or written.
int check_golden(const std::string& path, const std::vector<Pinned>& got);
int write_golden(const std::string& path, const std::vector<Pinned>& got, const std::string& header);

}  // namespace results
