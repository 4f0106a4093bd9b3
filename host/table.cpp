/*
 * Copies a plug-in's family table into strings the host owns, checking addresses against
 * ReadableMemory before reading them. read_table walks the rows in order, using contains for a row
 * and read_string for the strings it points to. Tolerable deviations go to warnings, and an Error
 * ends the walk.
 */
#include "host/table.h"

#include <cstring>

#include "host/error.h"

namespace host {

bool ReadableMemory::contains(const void* p, size_t size) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    for (const Range& r : ranges_) {
        // Comparing size with the room left, rather than begin + size with r.end, cannot wrap
        // around. With [100, 200) and begin 190, ten bytes fit and eleven do not.
        if (begin >= r.begin && begin < r.end && size <= r.end - begin) return true;
    }
    return false;
}

bool ReadableMemory::read_string(const char* p, std::string& out) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    for (const Range& r : ranges_) {
        if (begin < r.begin || begin >= r.end) continue;
        // The extra byte is for the NUL: 4096 characters pass, 4097 fail. The range's end caps the
        // search too, so memchr stays inside it.
        const size_t limit = std::min<size_t>(r.end - begin, kMaxStringLength + 1);
        const void* nul = std::memchr(p, '\0', limit);
        if (!nul) return false;
        out.assign(p, static_cast<const char*>(nul));
        return true;
    }
    return false;
}

std::vector<TableRow> read_table(const shadeop_entry* table, const ReadableMemory& memory,
                                 const std::string& table_name, std::vector<std::string>& warnings) {
    std::vector<TableRow> rows;
    for (int k = 0; k < kMaxRows; ++k) {
        const std::string where = table_name + " row " + std::to_string(k);
        const shadeop_entry* entry = table + k;
        if (!memory.contains(entry, sizeof *entry)) {
            throw Error(where + " lies outside readable memory: the table has no terminating row");
        }
        auto field = [&](const char* p, const char* what, std::string& out) {
            if (!p) {
                warnings.push_back(where + ": null " + what + " read as empty");
                return;
            }
            if (!memory.read_string(p, out)) {
                throw Error(where + ": " + what + " is not a readable string of at most " +
                            std::to_string(kMaxStringLength) + " bytes");
            }
        };
        if (!entry->prototype) {
            warnings.push_back(where + ": null prototype ends the table");
            return rows;
        }
        TableRow row;
        field(entry->prototype, "prototype", row.prototype);
        field(entry->init, "init name", row.init);
        field(entry->cleanup, "cleanup name", row.cleanup);
        // Tested after all three fields are read, so a terminating row with null names still
        // warns, and one with an unreadable name throws.
        if (row.prototype.empty()) return rows;
        if (!row.init.empty() || !row.cleanup.empty()) {
            warnings.push_back(where + ": names init or cleanup functions, which this host does not call");
        }
        rows.push_back(std::move(row));
    }
    // The terminating row counts towards the bound, so at most 1023 rows are returned.
    throw Error(table_name + " has no terminating row within " + std::to_string(kMaxRows) + " rows");
}

}  // namespace host
