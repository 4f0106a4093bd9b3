/*
 * Turns the text a user gave for a row into a pointer to that row and, for a bare name or number,
 * a note saying which row it became. choose_row sorts the text by its form: an identifier goes to
 * by_entry_point, text starting with a digit to by_number, and everything else is parsed as a
 * prototype. The first two cannot overlap, since an identifier may not start with a digit. The
 * pointer refers into the plug-in's own rows, so the plug-in must outlive the choice.
 */
#include "row_choice.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "host/error.h"

namespace swatch {
namespace {

// True for "f_inoiseP"; false for "2", and for a call, whose blanks and parentheses fail the test.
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
        // Each entry point goes in once, in table order, for the error below to list.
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
    if (serving.size() > 1) {
        // Serving rows 2, 5 and 7 gives "it also serves rows 5, 7"; serving just 2 and 5 gives
        // "row 5".
        note += "; it also serves row";
        note += serving.size() > 2 ? "s" : "";
        for (size_t i = 1; i < serving.size(); ++i) {
            note += (i > 1 ? ", " : " ") + std::to_string(serving[i]->index);
        }
    }
    return {&first, note};
}

// Blanks collapsed to one space and trimmed, to compare pasted text.
std::string squeezed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    // The loop leaves at most one trailing space, so one pop is enough.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A row by its number, as list prints it first on the row's line; a whole
// pasted line must go on with that row's call.
RowChoice by_number(const host::Plugin& plugin, const std::string& text) {
    const std::string line = squeezed(text);
    const size_t digits = line.find_first_not_of("0123456789");
    const std::string number = line.substr(0, digits);
    const int last = static_cast<int>(plugin.rows().size()) - 1;
    // Nine digits always fit an int, so the length is tested first: on a much longer number stoi
    // would throw its own exception, not host::Error.
    if (number.size() > 9 || std::stoi(number) > last) {
        throw host::Error("no row " + number + " in '" + plugin.path() + "'; its rows are 0 to " + std::to_string(last));
    }
    const host::Row& row = plugin.rows()[std::stoul(number)];
    if (!row.prototype) throw host::Error("row " + number + " of '" + plugin.path() + "' does not parse: " + row.text);
    if (!row.entry) {
        throw host::Error("row " + number + " of '" + plugin.path() + "' names the entry point " + row.prototype->name +
                          ", which the plug-in lacks");
    }
    const std::string call = call_of(plugin, row);
    if (digits == std::string::npos) return {&row, "row " + number + " is " + call};
    // For "2 float improvednoise(point) f_inoiseP" digits is 1 and the call has 26 characters, so
    // end is 28, which must hold a blank or be the line's end; otherwise the call could match the
    // start of a longer word.
    const size_t end = digits + 1 + call.size();
    if (line[digits] != ' ' || line.compare(digits + 1, call.size(), call) != 0 ||
        (end < line.size() && line[end] != ' ')) {
        throw host::Error("'" + line + "' is not a line of swatch list for '" + plugin.path() + "': row " + number +
                          " is " + call);
    }
    return {&row, ""};
}

}  // namespace

std::string call_of(const host::Plugin& plugin, const host::Row& row) {
    // Works on a copy, so the row keeps its entry-point name. The row must have a prototype.
    host::Prototype call = *row.prototype;
    call.name = plugin.family();
    return host::format_call(call);
}

RowChoice choose_row(const host::Plugin& plugin, const std::string& text) {
    if (is_name(text)) return by_entry_point(plugin, text);
    const std::string line = squeezed(text);
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) return by_number(plugin, line);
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
