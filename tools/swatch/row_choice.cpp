/*
 * Turns what was typed for a row into one row of an open plug-in. Text that is a bare name is
 * looked up among the entry points; anything else is parsed as a prototype, tried against the rows
 * as written, then left to the plug-in's own matching. The result points at a row the plug-in
 * holds, so the plug-in must outlive it.
 */
#include "row_choice.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "host/error.h"

namespace swatch {
namespace {

// Spaces and parentheses fail here, which is what separates "f_inoiseP" from "float f_inoiseP
// (point)". The casts matter because isdigit and isalnum are undefined for negative char values.
bool is_name(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// An entry point serves every row that names it; the first in table order
// stands for it, and the note says which that is.
RowChoice by_entry_point(const host::Plugin& plugin, const std::string& name) {
    std::vector<const host::Row*> serving;
    std::vector<std::string> entries;
    for (const host::Row& row : plugin.rows()) {
        if (!row.prototype || !row.entry) continue;
        if (row.prototype->name == name) serving.push_back(&row);
        // Rows sharing an entry point list it once, in table order.
        if (std::find(entries.begin(), entries.end(), row.prototype->name) == entries.end()) {
            entries.push_back(row.prototype->name);
        }
    }
    if (serving.empty()) {
        std::string list;
        for (const std::string& entry : entries) list += (list.empty() ? "" : ", ") + entry;
        throw host::Error("'" + name + "' is no entry point of '" + plugin.path() + "'; its entry points: " +
                          (list.empty() ? "none" : list));
    }
    const host::Row& first = *serving.front();
    std::string note = name + " is row " + std::to_string(first.index) + ", " + call_of(plugin, first);
    // With serving rows 6, 10 and 14, the note ends "; it also serves rows 10, 14".
    if (serving.size() > 1) {
        note += "; it also serves row";
        note += serving.size() > 2 ? "s" : "";
        for (size_t i = 1; i < serving.size(); ++i) {
            note += (i > 1 ? ", " : " ") + std::to_string(serving[i]->index);
        }
    }
    return {&first, note};
}

}  // namespace

std::string call_of(const host::Plugin& plugin, const host::Row& row) {
    // Works on a copy, since only the name changes; row.prototype must be set.
    host::Prototype call = *row.prototype;
    call.name = plugin.family();
    return host::format_call(call);
}

RowChoice choose_row(const host::Plugin& plugin, const std::string& text) {
    if (is_name(text)) return by_entry_point(plugin, text);
    const host::Prototype call = host::parse_prototype(text);
    if (call.name != plugin.family()) {
        // The row as the table writes it, named by its entry point.
        for (const host::Row& row : plugin.rows()) {
            if (row.prototype && *row.prototype == call && row.entry) return {&row, ""};
        }
    }
    return {&plugin.match(call), ""};
}

}  // namespace swatch
