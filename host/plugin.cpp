/*
 * Turns a plug-in's raw table into parsed, resolved rows and finds the row that fits a call.
 * read_rows needs path_ and family_ set beforehand, since its messages and the table's name come
 * from them. An unreadable table throws, while a bad row only adds a warning and stays in rows_,
 * so match has to check each row for a missing prototype or entry point.
 */
#include "host/plugin.h"

#include <utility>

#include "host/error.h"
#include "host/table.h"

namespace host {

void Plugin::read_rows(const shadeop_entry* table, const ReadableMemory& memory,
                       const std::function<shadeop_fn(const std::string&)>& resolve) {
    const std::string table_name = family_ + "_shadeops";
    std::vector<TableRow> raw_rows;
    try {
        raw_rows = read_table(table, memory, table_name, warnings_);
    } catch (const Error& e) {
        throw Error("plug-in '" + path_ + "': " + e.what());
    }
    int index = 0;
    // The index advances before parsing, so a row that fails to parse still keeps its place in the
    // table. Its prototype then stays empty and its entry null.
    for (TableRow& raw : raw_rows) {
        Row row;
        row.index = index++;
        row.text = std::move(raw.prototype);
        try {
            row.prototype = parse_prototype(row.text);
            row.entry = resolve(row.prototype->name);
            if (!row.entry) {
                warnings_.push_back(table_name + " row " + std::to_string(row.index) + ": entry point '" +
                                    row.prototype->name + "' is missing from the library");
            }
        } catch (const Error& e) {
            warnings_.push_back(table_name + " row " + std::to_string(row.index) + ": " + e.what());
        }
        rows_.push_back(std::move(row));
    }
}

// Clearing the source's handle_ leaves one owner, so a destructor that closes the handle does so
// once.
Plugin::Plugin(Plugin&& other) noexcept
    : path_(std::move(other.path_)),
      family_(std::move(other.family_)),
      handle_(std::exchange(other.handle_, nullptr)),
      rows_(std::move(other.rows_)),
      warnings_(std::move(other.warnings_)) {}

const Row& Plugin::match(const Prototype& call) const {
    // A call without a name fits whatever family this is.
    if (!call.name.empty() && call.name != family_) {
        throw Error("plug-in '" + path_ + "' offers the family '" + family_ + "', not '" + call.name + "'");
    }
    std::string available;
    for (const Row& row : rows_) {
        if (!row.prototype) continue;
        // A row's prototype carries its entry point's name, so the copy takes the family name to
        // be listed as a caller would write it.
        Prototype as_call = *row.prototype;
        as_call.name = family_;
        if (as_call.result == call.result && as_call.arguments == call.arguments) {
            // The first row with equal types settles the search, even if its entry point is
            // missing.
            if (!row.entry) {
                throw Error("the row \"" + row.text + "\" of '" + path_ + "' names an entry point the library lacks");
            }
            return row;
        }
        available += (available.empty() ? "" : "; ") + format_call(as_call);
    }
    Prototype wanted = call;
    wanted.name = family_;
    throw Error("no row of '" + path_ + "' matches " + format_call(wanted) + "; rows: " +
                (available.empty() ? "none" : available));
}

}  // namespace host
