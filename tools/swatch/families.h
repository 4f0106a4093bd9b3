// What the tool knows of each family beyond its table: the names of inputs
// that are not coordinates, the names of the results written through argument
// slots, and the range the gallery shows. An unknown family gets the plain
// defaults: every input a coordinate, results named by slot, range auto.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "options.h"

namespace swatch {

enum class Written {
    Values,       // results such as distances and identifiers
    Derivatives,  // partial derivatives of slot 0, shown as a normal map
};

struct FamilyProfile {
    // Names of the last input singles, after the coordinates ("angle").
    std::vector<std::string_view> trailing_inputs;
    // Names of the written argument slots, in slot order.
    std::vector<std::string_view> outputs;
    Written written = Written::Values;
    // The output shown in false colour, one colour per distinct value.
    std::string_view identifier;
    // Ranges of slot 0 and of written argument slots; empty means auto.
    std::optional<Range> result_range;
    std::optional<Range> output_range;
};

const FamilyProfile& profile_of(std::string_view family);

}  // namespace swatch
