// The subjects of tests/golden/library.txt: every row computed through the
// library's rows' forms, and every grid form over fixed axes. Each subject
// has two makers of the same results: the reference, from the code that
// computed them before these forms existed (the plug-ins' entry points, the
// position-array functions at the grid's positions), and the library form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace results {

struct LibrarySubject {
    std::string name;
    std::vector<std::vector<float>> inputs;  // each element's arguments (a grid's: its position)
    std::size_t per = 1;                     // result singles per element
    std::function<std::vector<float>()> reference, library;
};

// plugins holds the four noise plug-ins (any order).
std::vector<LibrarySubject> library_subjects(const std::vector<host::Plugin>& plugins);

// The grid forms' subjects, each a grid of fixed axes.
std::vector<LibrarySubject> grid_subjects(const std::vector<host::Plugin>& plugins);

// The plug-in of that name ("latticeops") among plugins.
const host::Plugin& plugin_named(const std::vector<host::Plugin>& plugins, const std::string& name);

// A double as three singles whose sum is exactly it (NaN as three NaNs),
// and a 32-bit identifier as its two 16-bit halves: results as the golden
// file's singles, every bit kept.
void put_double(double d, std::vector<float>& to);
void put_identifier(std::uint32_t id, std::vector<float>& to);

}  // namespace results
