// Which row of a plug-in a command line means: a call such as
// "float improvednoise(point)", the row's own text ("float f_inoiseP
// (point)"), an entry-point name alone ("f_inoiseP"), the row's number ("2")
// or its whole line as swatch list prints it ("2  float improvednoise(point)
// f_inoiseP  yes  0 (result)").
#pragma once

#include <string>

#include "host/plugin.h"

namespace swatch {

struct RowChoice {
    const host::Row* row = nullptr;
    // For an entry-point name or a row number, which row it stands for;
    // empty otherwise.
    std::string note;
};

// "float improvednoise(point)" for the row "float f_inoiseP (point)": the
// call that binds to a row that parses, as list, call, render and the
// gallery show it.
std::string call_of(const host::Plugin& plugin, const host::Row& row);

// Throws host::Error naming what matched nothing.
RowChoice choose_row(const host::Plugin& plugin, const std::string& text);

}  // namespace swatch
