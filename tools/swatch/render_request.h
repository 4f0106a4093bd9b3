// What "swatch render" is asked to do, read from its command line before any
// plug-in is opened.
#pragma once

#include <string>

#include "options.h"
#include "render.h"

namespace swatch {

struct RenderRequest {
    std::string plugin;
    std::string call;
    std::string output_file;
    std::string output_slots;
    bool range_given = false;
    bool look_given = false;
    int depth = 8;
    bool depth_given = false;
    RenderSettings settings;
};

// The plug-in, the call and the options, each checked as it is read; throws
// host::Error for anything the user must fix.
RenderRequest parse_render_request(Arguments& args);

// Settles the settings for the row: the slots --output names, every written
// slot's raw values for a float file, the checks of resolve and the family's
// range where none was given. Throws host::Error for what does not fit.
void settle(const Binding& binding, RenderRequest& r, bool float_file);

}  // namespace swatch
