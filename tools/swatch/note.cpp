/*
 * Prints a message to stderr, which leaves stdout to the results.
 */
#include <cstdio>

#include "commands.h"

namespace swatch {

void note(const std::string& text) { std::fprintf(stderr, "swatch: %s\n", text.c_str()); }

}  // namespace swatch
