// The subcommands. Each reads its own arguments, writes its results to stdout
// and throws host::Error for anything the user must fix. Each has a help
// text: usage, options and an example, printed by "swatch COMMAND --help".
#pragma once

#include "options.h"

namespace swatch {

struct Command {
    const char* name;
    int (*run)(Arguments& args);
    const char* help;
};

int list_command(Arguments& args);
int call_command(Arguments& args);
int render_command(Arguments& args);
int gallery_command(Arguments& args);
int verify_command(Arguments& args);

extern const char kListHelp[];
extern const char kCallHelp[];
extern const char kRenderHelp[];
extern const char kGalleryHelp[];
extern const char kVerifyHelp[];

// A note to the user that is not a failure, such as which row an entry-point
// name stood for: one line on stderr, so that stdout holds results only.
void note(const std::string& text);

}  // namespace swatch
