/*
 * Prepares a row for calling by learning which argument slots its entry point writes. The
 * constructor probes the entry point, then names the singles of the remaining slots as inputs; the
 * output list from the first step decides what the second sees. The lookups and descriptions read
 * those two lists, and frame() checks a caller's values against the counts taken while probing
 * before it fills a new frame.
 */
#include "binding.h"

#include <algorithm>

#include "host/error.h"
#include "row_choice.h"

namespace swatch {
namespace {

constexpr const char* kCoordinates[] = {"x", "y", "z", "w"};

// Two fillings of every argument single: a slot whose contents change under
// either call is one the entry point writes.
float probe_value(int pass, int single) { return pass == 0 ? 0.3f + 0.37f * single : -1.7f + 0.61f * single; }

}  // namespace

// The plug-in and the row are kept by reference, so both must outlive the binding.
Binding::Binding(const host::Plugin& plugin, const host::Row& row)
    : plugin_(plugin), row_(row), profile_(profile_of(plugin.family())) {
    if (!row.prototype || !row.entry) {
        throw host::Error("the row \"" + row.text + "\" of '" + plugin.path() + "' cannot be called");
    }
    find_written_slots();
    name_inputs();
}

std::string Binding::call_text() const { return call_of(plugin_, row_); }

// One call could miss a write that happens to leave a slot's contents as they were, so a slot
// counts as written if either of two calls with different fillings changes it.
void Binding::find_written_slots() {
    std::vector<bool> written(prototype().arguments.size() + 1, false);
    for (int pass = 0; pass < 2; ++pass) {
        host::Frame frame(prototype());
        int single = 0;
        for (int s = 1; s < frame.slot_count(); ++s) {
            for (int k = 0; k < frame.width(s); ++k) frame.slot(s)[k] = probe_value(pass, single++);
        }
        frame.call(row_.entry);
        for (int s = 1; s < frame.slot_count(); ++s) written[s] = written[s] || frame.written(s);
    }
    // The result goes first without probing, which keeps outputs_ in slot order.
    if (prototype().result != host::Type::Void) outputs_.push_back(0);
    for (int s = 1; s < static_cast<int>(written.size()); ++s) {
        const int width = host::type_width(prototype().arguments[s - 1]);
        if (written[s]) {
            outputs_.push_back(s);
        } else {
            // Values are given in slot order without gaps, so all up to the end of the last input
            // slot are required, written slots before it included. Widths 3 (read), 1 (written), 1
            // (read) and 1 (written) give 5 required values of 6.
            required_values_ = value_count_ + width;
        }
        value_count_ += width;
    }
}

void Binding::name_inputs() {
    for (int s = 1; s <= static_cast<int>(prototype().arguments.size()); ++s) {
        if (writes(s)) continue;
        const int width = host::type_width(prototype().arguments[s - 1]);
        for (int k = 0; k < width; ++k) inputs_.push_back({s, k, ""});
    }
    const size_t trailing = profile_.trailing_inputs.size();
    // The family's trailing names apply only if at least one input is left over for a coordinate.
    // Four inputs with one trailing name make x, y, z and that name; a single input becomes x.
    const size_t coordinates = inputs_.size() > trailing ? inputs_.size() - trailing : inputs_.size();
    for (size_t i = 0; i < inputs_.size(); ++i) {
        Input& in = inputs_[i];
        if (i >= coordinates) {
            in.name = profile_.trailing_inputs[i - coordinates];
        } else if (i < std::size(kCoordinates)) {
            in.name = kCoordinates[i];
        } else {
            // Reached from the fifth coordinate on. Two points without trailing names give x, y,
            // z, w, arg2.1 and arg2.2.
            const bool wide = host::type_width(prototype().arguments[in.slot - 1]) > 1;
            in.name = "arg" + std::to_string(in.slot) + (wide ? "." + std::to_string(in.component) : "");
        }
    }
}

const Input* Binding::input(const std::string& name) const {
    for (const Input& in : inputs_) {
        if (in.name == name) return &in;
    }
    return nullptr;
}

std::string Binding::input_names() const {
    std::string names;
    for (const Input& in : inputs_) names += (names.empty() ? "" : ", ") + in.name;
    return names.empty() ? "none" : names;
}

std::string Binding::value_names() const {
    std::string names = input_names();
    std::string optional;
    for (const int s : outputs_) {
        if (s != 0) optional += (optional.empty() ? "" : ", ") + output_name(s);
    }
    return optional.empty() ? names : names + ", then optionally " + optional;
}

bool Binding::writes(int slot) const { return std::find(outputs_.begin(), outputs_.end(), slot) != outputs_.end(); }

std::string Binding::output_name(int slot) const {
    if (slot == 0) return "result";
    // Family names go by position among the written argument slots, not by slot number: if slots 2
    // and 3 are written, they take names 0 and 1.
    int position = 0;
    for (const int s : outputs_) {
        if (s == slot) break;
        if (s != 0) ++position;
    }
    if (position < static_cast<int>(profile_.outputs.size())) return std::string(profile_.outputs[position]);
    return "slot " + std::to_string(slot);
}

int Binding::output_slot(const std::string& text) const {
    for (const int s : outputs_) {
        if (text == std::to_string(s) || text == output_name(s)) return s;
    }
    throw host::Error("bad output slot '" + text + "': " + call_text() + " writes " + describe_outputs());
}

std::string Binding::describe_outputs() const {
    std::string list;
    for (const int s : outputs_) {
        const std::string name = output_name(s);
        list += (list.empty() ? "" : ", ") + std::to_string(s);
        // The name is added only where it says more than the number, as in "0 (result), 2 (F1),
        // 3".
        if (name != "slot " + std::to_string(s)) list += " (" + name + ")";
    }
    return list.empty() ? "nothing" : list;
}

host::Frame Binding::frame(const std::vector<float>& values) const {
    const int given = static_cast<int>(values.size());
    if (given < required_values_ || given > value_count_) {
        std::string wanted = std::to_string(required_values_);
        if (value_count_ > required_values_) wanted += " to " + std::to_string(value_count_);
        const bool one = value_count_ == 1;
        throw host::Error(call_text() + " takes " + wanted + (one ? " value (" : " values (") + value_names() +
                          "), not " + std::to_string(given));
    }
    host::Frame frame(prototype());
    int next = 0;
    // Filling may stop before the last slots, and even within one; the singles not reached keep
    // what the new frame put there.
    for (int s = 1; s < frame.slot_count() && next < given; ++s) {
        for (int k = 0; k < frame.width(s) && next < given; ++k) frame.slot(s)[k] = values[next++];
    }
    return frame;
}

}  // namespace swatch
