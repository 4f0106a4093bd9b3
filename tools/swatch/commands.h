// The subcommands. Each reads its own arguments, writes its results to stdout
// and throws host::Error for anything the user must fix.
#pragma once

#include "options.h"

namespace swatch {

int list_command(Arguments& args);
int call_command(Arguments& args);
int render_command(Arguments& args);
int gallery_command(Arguments& args);
int verify_command(Arguments& args);

}  // namespace swatch
