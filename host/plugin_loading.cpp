// Loading a plug-in file with the system's dynamic loader.
#include "host/plugin.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "host/elf_file.h"
#include "host/error.h"
#include "host/table.h"

namespace host {
namespace {

constexpr std::string_view kTableSuffix = "_shadeops";

bool is_identifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (const char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// The family of the one exported "<family>_shadeops"; tools such as
// sanitizers add decorated copies of symbols, which are not identifiers.
std::string find_family(const std::string& path) {
    std::vector<std::string> families;
    for (const std::string& name : read_elf_dynamic(path).exports) {
        if (name.size() > kTableSuffix.size() &&
            name.compare(name.size() - kTableSuffix.size(), kTableSuffix.size(), kTableSuffix) == 0) {
            const std::string family = name.substr(0, name.size() - kTableSuffix.size());
            if (is_identifier(family)) families.push_back(family);
        }
    }
    if (families.empty()) throw Error("plug-in '" + path + "' exports no *_shadeops table");
    if (families.size() > 1) {
        throw Error("plug-in '" + path + "' exports several tables (" + families[0] + "_shadeops, " +
                    families[1] + "_shadeops); name the family");
    }
    return families[0];
}

// The readable segments of every loaded object. A table lies in its own
// library, but its strings may be bound to another's copy: a library that
// exports its empty string shares it with the first one loaded.
ReadableMemory loaded_memory() {
    ReadableMemory memory;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* m = static_cast<ReadableMemory*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type == PT_LOAD && (ph.p_flags & PF_R)) {
                    m->add(info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
                }
            }
            return 0;
        },
        &memory);
    return memory;
}

// Runs load in a child process first. A corrupt library (wild addresses in
// its dynamic section, a broken hash table or relocation) can crash the
// system's dynamic loader, in dlopen or in the first lookup, or stop it on an
// assertion; that then ends the child, and the host reports it. A library
// that load merely rejects with a host::Error is left to the real load, which
// reports why.
template <class Load>
void try_in_child(const std::string& path, Load&& load) {
    constexpr int kLoaded = 0, kRejected = 3;
    const pid_t child = fork();
    if (child < 0) throw Error("cannot load plug-in '" + path + "': cannot fork: " + std::strerror(errno));
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        int code = kLoaded;
        try {
            load();
        } catch (const Error&) {
            code = kRejected;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw Error("cannot load plug-in '" + path + "': " + std::strerror(errno));
    }
    if (WIFEXITED(status) && (WEXITSTATUS(status) == kLoaded || WEXITSTATUS(status) == kRejected)) return;
    const std::string how =
        WIFSIGNALED(status)
            ? "crashed on it (signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status)) + ")"
            : "gave up on it (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    throw Error("cannot load plug-in '" + path + "': the dynamic loader " + how + "; the file is corrupt");
}

}  // namespace

Plugin Plugin::open(const std::string& path, const std::string& family, bool global) {
    // Reading the file first turns a truncated or foreign file into a clear
    // error before the dynamic loader sees it.
    std::string found = family;
    if (found.empty()) {
        found = find_family(path);
    } else {
        read_elf_dynamic(path);
    }
    try_in_child(path, [&] { load(path, found, global); });
    return load(path, found, global);
}

Plugin Plugin::load(const std::string& path, const std::string& family, bool global) {
    Plugin plugin;
    plugin.path_ = path;
    plugin.family_ = family;

    // RTLD_NODELETE keeps the code mapped after dlclose, so that sanitizers
    // can still symbolise it and nothing dangles in a caller's copy.
    const int mode = RTLD_NOW | RTLD_NODELETE | (global ? RTLD_GLOBAL : RTLD_LOCAL);
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    plugin.handle_ = dlopen(file.c_str(), mode);
    if (!plugin.handle_) throw Error("cannot load plug-in '" + path + "': " + dlerror());

    const std::string table_name = plugin.family_ + std::string(kTableSuffix);
    dlerror();
    const auto* table = static_cast<const shadeop_entry*>(dlsym(plugin.handle_, table_name.c_str()));
    if (!table) throw Error("plug-in '" + path + "' has no table '" + table_name + "'");

    void* handle = plugin.handle_;
    plugin.read_rows(table, loaded_memory(), [handle](const std::string& name) {
        return reinterpret_cast<shadeop_fn>(dlsym(handle, name.c_str()));
    });
    return plugin;
}

Plugin::~Plugin() {
    if (handle_) dlclose(handle_);
}

}  // namespace host
