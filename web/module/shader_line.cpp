/*
 * Builds shader source text from a binding and its render settings. shader_line takes one of two
 * paths: with a fractal kind set, fractal_line names the summing function and appends its options;
 * otherwise the row itself is called, with declarations for the slots it writes. Both paths form
 * their arguments through argument(), which gets literals from input_value() and number(). No
 * state is kept between calls.
 */
#include "shader_line.h"

#include <cstdio>
#include <cstdlib>

#include "fractal.h"

namespace web {
namespace {

// The shortest text that reads back as the value.
std::string number(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so the loop needs no
    // fallback; 0.1f already stops at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// The value an input takes: the pixel's x or y, a parameter, or 0.
std::string input_value(const swatch::Input& in, const swatch::RenderSettings& settings) {
    // In a Graph look y is not a variable, so it takes its parameter's value or 0.
    const bool along_y = in.name == "y" && settings.look != swatch::Look::Graph;
    if (in.name == "x" || along_y) return in.name;
    float value = 0;
    for (const auto& [name, v] : settings.params) {
        // Without a break, the last of duplicate names wins.
        if (name == in.name) value = v;
    }
    return number(value);
}

// The argument of slot s: a written slot's variable, or the inputs' values.
std::string argument(const swatch::Binding& binding, const swatch::RenderSettings& settings, int s) {
    if (binding.writes(s)) return binding.output_name(s);
    std::vector<std::string> values;
    for (const swatch::Input& in : binding.inputs()) {
        if (in.slot == s) values.push_back(input_value(in, settings));
    }
    // A lone value stands bare; x, y and 0.5 in a point slot become point(x, y, 0.5).
    if (values.size() == 1) return values[0];
    std::string text = std::string(host::type_name(binding.prototype().arguments[s - 1])) + "(";
    for (size_t k = 0; k < values.size(); ++k) text += (k ? ", " : "") + values[k];
    return text + ")";
}

std::string fractal_line(const swatch::Binding& binding, const swatch::RenderSettings& settings) {
    const swatch::FractalOptions& o = settings.fractal;
    const swatch::Fractal sum(binding, o);
    std::string args = argument(binding, settings, 1);
    // rfind from position 0 matches only a prefix.
    if (sum.function().rfind("srdnoise", 0) == 0) args += ", " + argument(binding, settings, 2);
    // Arguments are positional: amount precedes octaves, offset follows gain, and width comes
    // last.
    if (*o.kind == swatch::FractalKind::Warp) args += ", " + number(o.amount);
    args += ", " + number(o.octaves) + ", " + number(o.lacunarity) + ", " + number(o.gain);
    if (*o.kind == swatch::FractalKind::Ridged) args += ", " + number(o.offset);
    if (o.width) args += ", " + number(*o.width);
    return "#include \"shadeops_fractal.h\"\nfloat v = " + sum.function() + "(" + args + ");";
}

}  // namespace

std::string shader_line(const swatch::Binding& binding, const swatch::RenderSettings& settings) {
    // fractal_line dereferences kind, so this test must come first.
    if (settings.fractal.kind) return fractal_line(binding, settings);
    const host::Prototype& row = binding.prototype();
    std::string declarations;
    std::string args;
    for (int s = 1; s <= static_cast<int>(row.arguments.size()); ++s) {
        if (binding.writes(s)) {
            declarations += std::string(host::type_name(row.arguments[s - 1])) + " " + binding.output_name(s) + "; ";
        }
        args += (s > 1 ? ", " : "") + argument(binding, settings, s);
    }
    const std::string call = binding.plugin().family() + "(" + args + ");";
    // A Void row has no value to assign to v.
    if (row.result == host::Type::Void) return declarations + call;
    return declarations + std::string(host::type_name(row.result)) + " v = " + call;
}

}  // namespace web
