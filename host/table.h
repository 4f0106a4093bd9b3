// Reading a family table out of memory the host does not trust: every row and
// every string must lie in readable memory, strings must end within a bound,
// and the table must end within a bound of rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shadeop/shadeop.h"

namespace host {

inline constexpr int kMaxRows = 1024;
inline constexpr size_t kMaxStringLength = 4096;

// Address ranges [begin, end) that may be read: the mapped segments of a
// loaded library, or a buffer under test.
class ReadableMemory {
public:
    void add(std::uintptr_t begin, std::uintptr_t end) { ranges_.push_back({begin, end}); }
    bool contains(const void* p, size_t size) const;
    // The string at p, or false when it is not readable or has no NUL within
    // kMaxStringLength bytes.
    bool read_string(const char* p, std::string& out) const;

private:
    struct Range {
        std::uintptr_t begin, end;
    };
    std::vector<Range> ranges_;
};

struct TableRow {
    std::string prototype;
    std::string init;
    std::string cleanup;
};

// The rows before the terminating row. A null or empty prototype ends the
// table; a null init or cleanup name reads as empty. Each deviation from a
// well-formed table is appended to warnings. Throws host::Error when a row or
// string is unreadable or no terminating row comes within kMaxRows.
std::vector<TableRow> read_table(const shadeop_entry* table, const ReadableMemory& memory,
                                 const std::string& table_name, std::vector<std::string>& warnings);

}  // namespace host
