// The stand-in for a renderer's shadeop loader: load a plug-in, read its
// family table, parse every prototype, resolve entry points, match calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/prototype.h"
#include "shadeop/shadeop.h"

namespace host {

class ReadableMemory;

struct Row {
    int index = 0;
    std::string text;                     // the prototype as the table holds it
    std::optional<Prototype> prototype;   // empty when the text does not parse
    shadeop_fn entry = nullptr;           // null when the library lacks the entry point
};

class Plugin {
public:
    // With global, the library's symbols join the process's global scope, as
    // some renderers load plug-ins. An empty family is found from the one
    // "<family>_shadeops" table the library exports. Throws host::Error for a
    // missing or unloadable file, a missing table or an unreadable table. The
    // load is tried in a child process first, so a library corrupt enough to
    // crash the dynamic loader is an error too. Call it while no other thread
    // loads a library, since the child could then deadlock on the loader.
    static Plugin open(const std::string& path, const std::string& family = {}, bool global = false);

    Plugin(Plugin&& other) noexcept;
    Plugin& operator=(Plugin&&) = delete;
    ~Plugin();

    const std::string& path() const { return path_; }
    const std::string& family() const { return family_; }
    const std::vector<Row>& rows() const { return rows_; }
    // Deviations the host read past: lenient table fields, rows that do not
    // parse, entry points the library lacks.
    const std::vector<std::string>& warnings() const { return warnings_; }

    // The row whose result and argument types equal the call's, with its entry
    // point resolved. Throws host::Error listing the rows when none matches.
    const Row& match(const Prototype& call) const;

private:
    Plugin() = default;
    // Loads the file, whose family is known, and reads its table.
    static Plugin load(const std::string& path, const std::string& family, bool global);
    // Reads the rows of the table, each entry point found by resolve (null
    // when the library lacks it).
    void read_rows(const shadeop_entry* table, const ReadableMemory& memory,
                   const std::function<shadeop_fn(const std::string&)>& resolve);

    std::string path_;
    std::string family_;
    void* handle_ = nullptr;
    std::vector<Row> rows_;
    std::vector<std::string> warnings_;
};

}  // namespace host
