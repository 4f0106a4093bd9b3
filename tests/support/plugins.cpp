/*
 * Finds the built plug-ins, loads them on demand and calls their rows with plain lists of floats.
 * A call goes from its prototype text to a row of the loaded plug-in, then through a frame whose
 * slot 0 receives the result and whose later slots hold the arguments. The table check looks at a
 * plug-in twice, through the host's view and through the raw symbol in the library.
 */
#include "support/plugins.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "shadeops_plugins.h"

namespace testing_support {

std::vector<std::string> plugin_names() {
    return {std::begin(shadeops_build::kPlugins), std::end(shadeops_build::kPlugins)};
}

std::string plugin_path(const std::string& name) { return std::string(shadeops_build::kPluginDir) + "/" + name + ".so"; }
std::string twin_path(const std::string& name) {
    return std::string(shadeops_build::kPluginDir) + "_O0/" + name + ".so";
}

const host::Plugin& plugin(const std::string& name) {
    static std::map<std::string, std::unique_ptr<host::Plugin>> loaded;
    auto& slot = loaded[name];
    // The map is static and holds pointers, so a returned reference stays good while further
    // plug-ins are loaded.
    if (!slot) slot = std::make_unique<host::Plugin>(host::Plugin::open(plugin_path(name)));
    return *slot;
}

const host::Row& row(const std::string& name, const std::string& call) {
    return plugin(name).match(host::parse_prototype(call));
}

size_t expect_table(const std::string& name, const std::string& family, const std::vector<std::string>& prototypes) {
    const host::Plugin& p = plugin(name);
    EXPECT_EQ(p.family(), family);
    for (const std::string& w : p.warnings()) ADD_FAILURE() << w;
    std::set<shadeop_fn> entries;
    EXPECT_EQ(p.rows().size(), prototypes.size());
    // A wrong row count has already failed above; the smaller of the two sizes keeps the loop
    // inside both lists.
    for (size_t i = 0; i < std::min(p.rows().size(), prototypes.size()); ++i) {
        EXPECT_EQ(p.rows()[i].text, prototypes[i]);
        EXPECT_NE(p.rows()[i].entry, nullptr) << prototypes[i];
        entries.insert(p.rows()[i].entry);
    }

    // The host reads null names leniently; the table itself must hold "".
    void* handle = dlopen(plugin_path(name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    EXPECT_NE(handle, nullptr) << dlerror();
    const auto* table = static_cast<const shadeop_entry*>(dlsym(handle, (family + "_shadeops").c_str()));
    EXPECT_NE(table, nullptr);
    // EXPECT_NE doesn't stop the test, so a null table has to be skipped here. The loop runs one
    // past the prototypes to reach the end row: with 16 prototypes, i = 16 must hold "".
    for (size_t i = 0; table && i <= prototypes.size(); ++i) {
        const bool end = i == prototypes.size();
        if (!table[i].prototype || !table[i].init || !table[i].cleanup) {
            ADD_FAILURE() << "row " << i << " holds a null pointer";
            break;
        }
        EXPECT_STREQ(table[i].prototype, end ? "" : prototypes[i].c_str());
        EXPECT_STREQ(table[i].init, "") << "row " << i;
        EXPECT_STREQ(table[i].cleanup, "") << "row " << i;
    }
    if (handle) dlclose(handle);
    return entries.size();
}

int value_count(const host::Row& row) {
    int n = 0;
    for (const host::Type t : row.prototype->arguments) n += host::type_width(t);
    return n;
}

host::Frame frame_for(const host::Row& row, const std::vector<float>& values) {
    host::Frame frame(*row.prototype);
    size_t next = 0;
    // Slot 0 is the result, so filling starts at 1. For (point, float), values 0 to 2 go to slot 1
    // and value 3 to slot 2. Too many values fail the check below; with too few, the remaining
    // singles keep what the new frame held.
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
    // Copied out because the frame ends with this function.
    return std::vector<float>(frame.slot(0), frame.slot(0) + frame.width(0));
}

}  // namespace testing_support
