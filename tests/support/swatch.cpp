#include "support/swatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/plugins.h"

namespace testing_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::path(testing::TempDir()) / "swatch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Outcome swatch(const std::vector<std::string>& args, int interrupt_ms) { return swatch_at(SWATCH_PATH, args, interrupt_ms); }

Outcome swatch_at(const std::string& path, const std::vector<std::string>& args, int interrupt_ms) {
    std::vector<std::string> command = {SWATCH_LAUNCHER path};
    command.insert(command.end(), args.begin(), args.end());
    return run_program(command.front(), {command.begin() + 1, command.end()}, interrupt_ms);
}

std::string slot_writes_path() { return SHADEOPS_FIXTURE_DIR "/slot_writes.so"; }

const host::Plugin& slot_writes() {
    static const host::Plugin plugin = host::Plugin::open(slot_writes_path());
    return plugin;
}

std::string call_of(const host::Plugin& plugin, const host::Row& row) {
    host::Prototype call = *row.prototype;
    call.name = plugin.family();
    return host::format_call(call);
}

std::vector<std::pair<std::string, const host::Plugin*>> every_plugin_and_fixture() {
    std::vector<std::pair<std::string, const host::Plugin*>> all;
    for (const std::string& name : plugin_names()) all.emplace_back(plugin_path(name), &plugin(name));
    all.emplace_back(slot_writes_path(), &slot_writes());
    return all;
}

std::string text_of(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

}  // namespace testing_support
