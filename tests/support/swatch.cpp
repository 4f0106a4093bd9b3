/*
 * Runs the swatch tool as a child process for the tests and turns what it prints or writes back
 * into values they can compare with the host's own results. Each way of starting it goes through
 * run_tool, which puts the launcher's words in front and hands the command to run_program. To
 * check printed results, values_for supplies arguments, texts_of spells them for the command line,
 * and printed_slots and host_slots bring both sides to the same map from slot to singles.
 */
#include "support/swatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/plugins.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// A tool built for another machine starts through the emulator the tests run
// under, whose words SWATCH_LAUNCHER holds.
Outcome run_tool(const std::string& path, const std::vector<std::string>& args, int interrupt_ms,
                 const std::string& cwd) {
    // SWATCH_LAUNCHER is pasted in as list elements, so it must be empty or end in a comma; path
    // then follows the launcher's words as an argument to them.
    std::vector<std::string> command = {SWATCH_LAUNCHER path};
    command.insert(command.end(), args.begin(), args.end());
    return run_program(command.front(), {command.begin() + 1, command.end()}, interrupt_ms, cwd);
}

}  // namespace

ScratchDir::ScratchDir() {
    std::string pattern = (fs::path(testing::TempDir()) / "swatch-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so pattern holds the real name afterwards. A failure
    // is recorded but does not leave the constructor.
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

Outcome swatch(const std::vector<std::string>& args, int interrupt_ms) {
    return run_tool(SWATCH_PATH, args, interrupt_ms, "");
}

Outcome swatch_in(const std::string& cwd, const std::vector<std::string>& args) {
    return run_tool(SWATCH_PATH, args, -1, cwd);
}

Outcome swatch_at(const std::string& path, const std::vector<std::string>& args) { return run_tool(path, args, -1, ""); }

std::string slot_writes_path() { return SHADEOPS_FIXTURE_DIR "/slot_writes.so"; }

const host::Plugin& slot_writes() {
    static const host::Plugin plugin = host::Plugin::open(slot_writes_path());
    return plugin;
}

std::string call_of(const host::Plugin& plugin, const host::Row& row) {
    // The row's own prototype carries the name of its entry point, such as f_inoiseP, while a call
    // goes by the family, so a copy is renamed. The row must have a parsed prototype.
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
    // The longest text %.9g makes of a single, such as -1.17549435e-38, has 15 characters, so 32
    // leave room for the final null.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

std::vector<float> values_for(const host::Row& row, int which) {
    std::vector<float> values(value_count(row), 0.0f);
    for (size_t i = 0; which == 1 && i < values.size(); ++i) values[i] = 0.5f + 0.75f * i - (i % 2 ? 2.6f : 0.0f);
    return values;
}

std::vector<std::string> texts_of(const std::vector<float>& values) {
    std::vector<std::string> texts;
    for (const float v : values) texts.push_back(text_of(v));
    return texts;
}

std::map<int, std::vector<float>> printed_slots(const std::string& out) {
    std::map<int, std::vector<float>> slots;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        const std::string label = line.substr(0, colon);
        const size_t slot_word = label.rfind("slot ");
        // In "F1 (slot 3)" the last "slot " stands at 4, so atoi starts at 9 and stops at the
        // bracket, giving 3. Each line must hold a colon and one of the two kinds of label.
        const int slot = label.rfind("result", 0) == 0 ? 0 : std::atoi(label.c_str() + slot_word + 5);
        std::istringstream numbers(line.substr(colon + 1));
        for (std::string n; numbers >> n;) slots[slot].push_back(std::strtof(n.c_str(), nullptr));
    }
    return slots;
}

std::map<int, std::vector<float>> host_slots(const host::Row& row, const std::vector<float>& values) {
    host::Frame frame = frame_for(row, values);
    frame.call(row.entry);
    std::map<int, std::vector<float>> slots;
    for (int s = 0; s < frame.slot_count(); ++s) {
        // Slot 0 is judged by the result type, the others by whether the call wrote them, so an
        // untouched argument is absent from the map rather than present with its input.
        if (s == 0 ? row.prototype->result != host::Type::Void : frame.written(s)) {
            slots[s].assign(frame.slot(s), frame.slot(s) + frame.width(s));
        }
    }
    return slots;
}

std::vector<std::vector<std::string>> table_of(const std::string& out) {
    std::vector<std::vector<std::string>> table;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        size_t at = line.find_first_not_of(' ');
        while (at != std::string::npos) {
            const size_t gap = line.find("  ", at);
            // Only two blanks together end a cell, so "2  float improvednoise(point)" gives "2"
            // and "float improvednoise(point)"; the last cell runs to the end of the line.
            cells.push_back(line.substr(at, gap == std::string::npos ? gap : gap - at));
            at = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        }
        table.push_back(cells);
    }
    return table;
}

std::string file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
