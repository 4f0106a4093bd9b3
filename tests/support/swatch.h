// Running the swatch tool from a test, in a scratch folder of its own.
#pragma once

#include <map>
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
// swatch run in the folder cwd.
Outcome swatch_in(const std::string& cwd, const std::vector<std::string>& args);
// The tool at path, a copy of the built one, started as swatch() starts it.
Outcome swatch_at(const std::string& path, const std::vector<std::string>& args);

// The fixture whose rows write through argument slots, and its path.
std::string slot_writes_path();
const host::Plugin& slot_writes();

// "color improvednoise(point)": the call that binds to the row.
std::string call_of(const host::Plugin& plugin, const host::Row& row);

// Every registered plug-in, then the fixture: (path, plug-in) pairs.
std::vector<std::pair<std::string, const host::Plugin*>> every_plugin_and_fixture();

// %.9g, which brings a single back exactly.
std::string text_of(float value);
std::vector<std::string> texts_of(const std::vector<float>& values);

// Two fillings of every argument single of the row: 0 with which 0, else
// values that avoid integers, where the lattice noises are flat.
std::vector<float> values_for(const host::Row& row, int which);

// What swatch call prints, "result (color): a b c", "F1 (slot 3): a",
// "slot 4: a", as slot -> values.
std::map<int, std::vector<float>> printed_slots(const std::string& out);

// What the host itself computes for the row: slot 0 unless void, then every
// argument slot the call wrote.
std::map<int, std::vector<float>> host_slots(const host::Row& row, const std::vector<float>& values);

// The cells of each line of a listing: columns stand two or more blanks apart.
std::vector<std::vector<std::string>> table_of(const std::string& out);

// A file's bytes; empty when it cannot be read.
std::string file_contents(const std::string& path);

}  // namespace testing_support
