/*
 * Picks default slots and a default look from a row's binding; slot 0 is the row's result, the
 * others are arguments it writes.
 */
#include "shown_view.h"

namespace swatch {

std::vector<int> shown_outputs(const Binding& binding) {
    std::vector<int> arguments;
    for (const int slot : binding.outputs()) {
        if (slot != 0) arguments.push_back(slot);
    }
    if (arguments.empty()) return {0};
    if (binding.profile().written == Written::Derivatives) return arguments;
    return {arguments.back()};
}

Look shown_look(const Binding& binding, const std::vector<int>& outputs) {
    // Slots 1 and 2 of a derivative row give normals; a lone slot, or a list holding slot 0, does
    // not.
    bool derivatives = binding.profile().written == Written::Derivatives && outputs.size() >= 2;
    for (const int s : outputs) derivatives = derivatives && s != 0;
    if (derivatives) return Look::Normals;
    if (outputs.size() == 1 && outputs[0] != 0 && binding.output_name(outputs[0]) == binding.profile().identifier) {
        return Look::Ids;
    }
    return binding.input("x") && !binding.input("y") ? Look::Graph : Look::Value;
}

}  // namespace swatch
