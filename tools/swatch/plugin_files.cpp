#include "plugin_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/error.h"

namespace swatch {

namespace fs = std::filesystem;

std::string plugin_folder() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) throw host::Error("cannot find the swatch executable: " + error.message());
    return (exe.parent_path() / SWATCH_PLUGIN_SUBDIR).lexically_normal().string();
}

std::vector<std::string> plugins_beside_tool() {
    const std::string folder = plugin_folder();
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".so" && it->is_regular_file()) paths.push_back(it->path().string());
    }
    if (paths.empty()) throw host::Error("no plug-ins (*.so) in '" + folder + "'");
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string resolve_plugin(const std::string& argument) {
    std::error_code error;
    if (fs::is_regular_file(argument, error) || argument.find('/') != std::string::npos) return argument;
    const fs::path folder = plugin_folder();
    for (const fs::path& candidate : {folder / argument, folder / (argument + ".so")}) {
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return argument;
}

host::Plugin open_plugin(const std::string& argument) { return host::Plugin::open(resolve_plugin(argument)); }

}  // namespace swatch
