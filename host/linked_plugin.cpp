// Plugin::open for builds whose plug-ins are linked in (host/linked.h).
#include <cstdint>
#include <cstring>

#include "host/error.h"
#include "host/linked.h"
#include "host/plugin.h"
#include "host/table.h"

namespace host {
namespace {

// "latticeops", "latticeops.so" and "some/folder/latticeops.so" all name
// the file latticeops.so.
bool names(const std::string& path, const char* file) {
    // With no slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // A dot anywhere in the name stops the suffix: "latticeops" becomes "latticeops.so", but
    // "latticeops.v2" stays as it is and must match in full.
    if (name.find('.') == std::string::npos) name += ".so";
    return name == file;
}

}  // namespace

Plugin Plugin::open(const std::string& path, const std::string& family, bool) {
    std::string files;
    // The list ends at the entry whose file is null. The first matching name decides, and files
    // gathers the names passed over for the final error.
    for (const LinkedPlugin* p = kLinkedPlugins; p->file; ++p) {
        if (!names(path, p->file)) {
            files += (files.empty() ? "" : ", ") + std::string(p->file);
            continue;
        }
        if (!family.empty() && family != p->family) {
            throw Error("plug-in '" + path + "' has no table '" + family + "_shadeops'");
        }
        Plugin plugin;
        plugin.path_ = p->file;
        plugin.family_ = p->family;
        // The tables are the program's own data.
        ReadableMemory memory;
        // Starting at 1 keeps the null address outside the readable range.
        memory.add(1, UINTPTR_MAX);
        const LinkedEntry* entries = p->entries;
        // A name absent from the entries gives null, which read_rows turns into a warning, not a
        // failure.
        plugin.read_rows(p->table, memory, [entries](const std::string& name) -> shadeop_fn {
            for (const LinkedEntry* e = entries; e->name; ++e) {
                if (name == e->name) return e->entry;
            }
            return nullptr;
        });
        return plugin;
    }
    throw Error("no plug-in '" + path + "': the plug-ins are " + files);
}

Plugin::~Plugin() = default;

}  // namespace host
