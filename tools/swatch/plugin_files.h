// Where the plug-ins are: the folder beside the tool, which holds the same
// place relative to it in the build tree and under the install prefix.
#pragma once

#include <string>
#include <vector>

#include "host/plugin.h"

namespace swatch {

// The plug-in folder beside the running executable.
std::string plugin_folder();

// The explorer page beside the running executable, or empty where the build
// made none.
std::string explorer_page();

// Every "*.so" in the plug-in folder, sorted by name. Throws host::Error when
// the folder holds none.
std::vector<std::string> plugins_beside_tool();

// A plug-in named on the command line. A name with a slash is a path, taken
// as given ("./latticeops.so" for one in the current folder); a name without
// one, with or without ".so" ("latticeops", "latticeops.so"), is a plug-in in
// the plug-in folder. Throws host::Error naming the folder and what it holds
// when no such plug-in is there.
std::string resolve_plugin(const std::string& argument);

// The plug-in an argument names, loaded; throws host::Error.
host::Plugin open_plugin(const std::string& argument);

}  // namespace swatch
