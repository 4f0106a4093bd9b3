// Shading-language prototypes: "color v_snoiseP (point)" as a result type, a
// name and argument types. The same grammar reads a call such as
// "color simplexnoise(point)", whose name is the family.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class Type { Void, Float, Point, Vector, Color, Normal };

inline constexpr int kMaxArguments = 16;

std::string_view type_name(Type type);
std::optional<Type> parse_type(std::string_view word);

// Singles per slot: 1 for a float, 3 for a point, vector, color or normal.
// A void result still has a slot 0, one single that is never read.
int type_width(Type type);

struct Prototype {
    Type result = Type::Void;
    std::string name;
    std::vector<Type> arguments;

    bool operator==(const Prototype& other) const;
};

// Accepts the blank variants real tables use: "float f (float)",
// "float f(float)", "float f (float,float)". Throws host::Error naming what is
// wrong with the text.
Prototype parse_prototype(std::string_view text);

// "color simplexnoise(point, float)": how the host names a call or a row.
std::string format_call(const Prototype& prototype);

}  // namespace host
