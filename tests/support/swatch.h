// Running the swatch tool from a test, in a scratch folder of its own.
#pragma once

#include <string>
#include <vector>

#include "host/plugin.h"
#include "support/subprocess.h"

namespace testing_support {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> listing() const;

private:
    std::string path_;
};

Outcome swatch(const std::vector<std::string>& args, int interrupt_ms = -1);
// The tool at path, a copy of the built one, started as swatch() starts it.
Outcome swatch_at(const std::string& path, const std::vector<std::string>& args, int interrupt_ms = -1);

// The fixture whose rows write through argument slots, and its path.
std::string slot_writes_path();
const host::Plugin& slot_writes();

// "color improvednoise(point)": the call that binds to the row.
std::string call_of(const host::Plugin& plugin, const host::Row& row);

// Every registered plug-in, then the fixture: (path, plug-in) pairs.
std::vector<std::pair<std::string, const host::Plugin*>> every_plugin_and_fixture();

// %.9g, which brings a single back exactly.
std::string text_of(float value);

}  // namespace testing_support
