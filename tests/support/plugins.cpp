#include "support/plugins.h"

#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

namespace testing_support {

std::vector<std::string> plugin_names() {
    std::vector<std::string> names;
    std::istringstream list(SHADEOPS_PLUGINS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

std::string plugin_path(const std::string& name) { return SHADEOPS_PLUGIN_DIR "/" + name + ".so"; }
std::string twin_path(const std::string& name) { return SHADEOPS_PLUGIN_DIR "_O0/" + name + ".so"; }

const host::Plugin& plugin(const std::string& name) {
    static std::map<std::string, std::unique_ptr<host::Plugin>> loaded;
    auto& slot = loaded[name];
    if (!slot) slot = std::make_unique<host::Plugin>(host::Plugin::open(plugin_path(name)));
    return *slot;
}

const host::Row& row(const std::string& name, const std::string& call) {
    return plugin(name).match(host::parse_prototype(call));
}

int value_count(const host::Row& row) {
    int n = 0;
    for (const host::Type t : row.prototype->arguments) n += host::type_width(t);
    return n;
}

host::Frame frame_for(const host::Row& row, const std::vector<float>& values) {
    host::Frame frame(*row.prototype);
    size_t next = 0;
    for (int s = 1; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) {
            if (next < values.size()) frame.slot(s)[k] = values[next++];
        }
    }
    EXPECT_EQ(next, values.size()) << "more values than " << row.text << " has arguments";
    return frame;
}

std::vector<float> call(const host::Row& row, const std::vector<float>& values) {
    host::Frame frame = frame_for(row, values);
    EXPECT_EQ(frame.call(row.entry), 0);
    EXPECT_TRUE(frame.guards_intact()) << row.text;
    return std::vector<float>(frame.slot(0), frame.slot(0) + frame.width(0));
}

}  // namespace testing_support
