/*
 * Finds plug-ins and the explorer page relative to the running executable, and opens plug-ins by
 * name or path. open_plugin goes through resolve_plugin, which searches the plug-in folder only
 * for names without a slash.
 */
#include "plugin_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/error.h"

namespace swatch {

namespace fs = std::filesystem;

namespace {

fs::path beside_tool(const char* subdir) {
    std::error_code error;
    // On Linux this link leads to the running binary, so the result depends on neither the working
    // directory nor how the tool was started.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) throw host::Error("cannot find the swatch executable: " + error.message());
    // Folds ".." by text alone: /opt/bin with ../lib becomes /opt/lib.
    return (exe.parent_path() / subdir).lexically_normal();
}

}  // namespace

std::string plugin_folder() { return beside_tool(SWATCH_PLUGIN_SUBDIR).string(); }

std::string explorer_page() {
    const fs::path page = beside_tool(SWATCH_EXPLORER_SUBDIR) / "explorer.html";
    std::error_code error;
    // An empty string tells the caller there is no page.
    return fs::is_regular_file(page, error) ? page.string() : std::string();
}

namespace {

// The "*.so" files of a folder, sorted by name.
std::vector<std::string> plugins_in(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    // The error_code forms don't throw: an unreadable folder gives an empty list, and an error
    // midway keeps the paths found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".so" && it->is_regular_file()) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::vector<std::string> plugins_beside_tool() {
    const std::string folder = plugin_folder();
    std::vector<std::string> paths = plugins_in(folder);
    if (paths.empty()) throw host::Error("no plug-ins (*.so) in '" + folder + "'");
    return paths;
}

std::string resolve_plugin(const std::string& argument) {
    // Returned as given, without checking that the file exists.
    if (argument.find('/') != std::string::npos) return argument;
    const std::string folder = plugin_folder();
    const bool suffixed = fs::path(argument).extension() == ".so";
    // Both latticeops and latticeops.so lead to latticeops.so in the folder.
    const fs::path candidate = fs::path(folder) / (suffixed ? argument : argument + ".so");
    std::error_code error;
    if (!argument.empty() && fs::is_regular_file(candidate, error)) return candidate.string();

    std::string found;
    for (const std::string& path : plugins_in(folder)) {
        found += (found.empty() ? "" : ", ") + fs::path(path).filename().string();
    }
    throw host::Error("no plug-in '" + argument + "': looked in '" + folder + "', found " +
                      (found.empty() ? "no plug-ins" : found) + "; name a file elsewhere by its path, such as ./" +
                      (suffixed || argument.empty() ? argument : argument + ".so"));
}

host::Plugin open_plugin(const std::string& argument) { return host::Plugin::open(resolve_plugin(argument)); }

}  // namespace swatch
