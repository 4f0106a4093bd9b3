// Where the tests find the built plug-ins and their unoptimised twins, and a
// way to call any row with values.
#pragma once

#include <string>
#include <vector>

#include "host/frame.h"
#include "host/plugin.h"

namespace testing_support {

// Every plug-in the build makes, by name ("latticeops", ...).
std::vector<std::string> plugin_names();
std::string plugin_path(const std::string& name);
// The same plug-in built without optimisation.
std::string twin_path(const std::string& name);

// The plug-in loaded once per test process, local to itself.
const host::Plugin& plugin(const std::string& name);

// The row of the plug-in that a call such as "color simplexnoise(point)"
// binds to.
const host::Row& row(const std::string& name, const std::string& call);

// Checks the plug-in's table as the library holds it: the family, every
// prototype byte for byte, every init and cleanup name the empty string (not
// a null pointer), the all-empty end row, and every row's entry point
// resolving. Returns the number of distinct entry points.
size_t expect_table(const std::string& name, const std::string& family, const std::vector<std::string>& prototypes);

// How many singles the row's arguments hold: 1 per float, 3 per point.
int value_count(const host::Row& row);

// A frame for the row with the arguments filled from values, in slot order,
// every single of a point slot taking the next value.
host::Frame frame_for(const host::Row& row, const std::vector<float>& values);

// Calls the row with the arguments and returns slot 0.
std::vector<float> call(const host::Row& row, const std::vector<float>& values);

}  // namespace testing_support
