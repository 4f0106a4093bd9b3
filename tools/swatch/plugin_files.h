// Where the plug-ins are: the folder beside the tool, which holds the same
// place relative to it in the build tree and under the install prefix.
#pragma once

#include <string>
#include <vector>

#include "host/plugin.h"

namespace swatch {

// The plug-in folder beside the running executable.
std::string plugin_folder();

// Every "*.so" in the plug-in folder, sorted by name. Throws host::Error when
// the folder holds none.
std::vector<std::string> plugins_beside_tool();

// A plug-in named on the command line: a path as given when such a file
// is a file there, else a bare name ("latticeops" or "latticeops.so") looked up in the
// plug-in folder, else the text unchanged, so that opening it reports it.
std::string resolve_plugin(const std::string& argument);

// The plug-in an argument names, loaded; throws host::Error.
host::Plugin open_plugin(const std::string& argument);

}  // namespace swatch
