// The gallery's index.html: every image under the call that binds to its row
// (what swatch call and render take), with the row's entry point, grouped by
// plug-in, and links to the explorer page where the build made one.
#pragma once

#include <string>
#include <vector>

namespace swatch {

struct SheetEntry {
    std::string plugin;     // the plug-in's file name
    std::string family;
    std::string call;       // "float improvednoise(point)"; a row that cannot be called shows its text
    std::string entry;      // the entry point; empty when not rendered
    std::string image;      // file name in the gallery folder; empty when not rendered
    std::string note;       // what the image shows, or why there is none
    // The words of the render command after "render" that the explorer page
    // opens to; empty for none.
    std::vector<std::string> view;
};

// With an explorer page (its address from the index), each entry with a view
// links to the page showing it.
std::string contact_sheet(const std::vector<SheetEntry>& entries, const std::string& explorer);

}  // namespace swatch
