// One row of a plug-in, ready to call: which argument slots the entry point
// writes (found by calling it), names for the inputs and the outputs, and
// frames filled from values.
#pragma once

#include <string>
#include <vector>

#include "families.h"
#include "host/frame.h"
#include "host/plugin.h"

namespace swatch {

// One single of an argument slot that the caller supplies.
struct Input {
    int slot = 0;
    int component = 0;
    std::string name;  // "x", "y", "z", "w", a family's own name, or "arg3.1"
};

class Binding {
public:
    // Throws host::Error when the row does not parse or lacks its entry point.
    Binding(const host::Plugin& plugin, const host::Row& row);

    const host::Plugin& plugin() const { return plugin_; }
    const host::Row& row() const { return row_; }
    const host::Prototype& prototype() const { return *row_.prototype; }
    const FamilyProfile& profile() const { return profile_; }
    // "color improvednoise(point)": the call that binds to this row.
    std::string call_text() const;

    const std::vector<Input>& inputs() const { return inputs_; }
    // The input of that name, or null.
    const Input* input(const std::string& name) const;
    std::string input_names() const;

    // Slot 0 unless the result is void, then every argument slot the entry
    // point writes, in slot order.
    const std::vector<int>& outputs() const { return outputs_; }
    bool writes(int slot) const;
    // "result" for slot 0, the family's name for a written argument slot
    // ("F2", "dx"), or "slot N".
    std::string output_name(int slot) const;
    // The written slot that text names, by number or by name; throws
    // host::Error listing the written slots otherwise.
    int output_slot(const std::string& text) const;
    std::string describe_outputs() const;

    // Values for the argument singles in slot order: every input, and for the
    // written slots at the end as many as given (fewer leave the frame's
    // sentinel there).
    int required_values() const { return required_values_; }
    int value_count() const { return value_count_; }
    // "x, y, then optionally F1, F2": what the values stand for.
    std::string value_names() const;
    // A frame holding values; throws host::Error when their count is wrong.
    host::Frame frame(const std::vector<float>& values) const;

private:
    void find_written_slots();
    void name_inputs();

    const host::Plugin& plugin_;
    const host::Row& row_;
    const FamilyProfile& profile_;
    std::vector<int> outputs_;
    std::vector<Input> inputs_;
    int required_values_ = 0;
    int value_count_ = 0;
};

}  // namespace swatch
