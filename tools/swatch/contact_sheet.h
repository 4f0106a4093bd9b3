// The gallery's index.html: every image under its prototype text, grouped by
// plug-in.
#pragma once

#include <string>
#include <vector>

namespace swatch {

struct SheetEntry {
    std::string plugin;     // the plug-in's file name
    std::string family;
    std::string prototype;  // the row's text
    std::string image;      // file name in the gallery folder; empty when not rendered
    std::string note;       // what the image shows, or why there is none
};

std::string contact_sheet(const std::vector<SheetEntry>& entries);

}  // namespace swatch
