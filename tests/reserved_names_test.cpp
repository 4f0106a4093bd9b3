// The check that no shading-language file names anything with a reserved
// word: what it must find, and the uses of the same words it must pass.
#include <gtest/gtest.h>

#include "reserved_names/reserved_names.h"

namespace {

// Runs the reserved-word finder over small sources held in a table and compares what it reports
// with an exact list. Each finding is flattened to a word and line string, so one vector
// comparison catches a missed name, an extra one, a wrong line or a wrong order. The first cases
// declare reserved words as names; the later ones expect an empty list.
struct Case {
    // Becomes the test's name, so it must be unique and hold only letters and digits.
    const char* what;
    const char* source;
    std::vector<std::string> found;  // "word@line"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it, failures would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ReservedNames : public testing::TestWithParam<Case> {};

TEST_P(ReservedNames, FindsEveryNameThatIsAReservedWordAndNothingElse) {
    std::vector<std::string> found;
    for (const auto& f : reserved_names::find(GetParam().source)) found.push_back(f.word + "@" + std::to_string(f.line));
    EXPECT_EQ(found, GetParam().found) << GetParam().source;
}

// In CommaSeparatedParameters the last "color" is skipped as a type word after the comma, which
// leaves ")" where a name would be, so only solar is expected.
INSTANTIATE_TEST_SUITE_P(
    Sources, ReservedNames,
    testing::Values(
        // Names.
        Case{"ShaderParameter", "surface s(float frequency = 4; float bump = 0.25)\n{ Ci = bump; }", {"bump@1"}},
        Case{"OutputParameter", "surface s(output varying float shadow = 0)\n{}", {"shadow@1"}},
        Case{"ShaderName", "surface\nlight(float a = 1) {}", {"light@2"}},
        Case{"FunctionAndItsParameters", "float gather(float x; point texture) { return x; }", {"gather@1", "texture@1"}},
        Case{"CommaSeparatedParameters", "float f(float a, float solar, color) { return a; }", {"solar@1"}},
        Case{"LocalVariables", "surface s() {\n  float a = 1, environment = 2;\n  color normal = 0;\n}",
             {"environment@2", "normal@3"}},
        Case{"TypeNameAsVariable", "surface s() { float vector; uniform string matrix = \"m\"; }", {"vector@1", "matrix@1"}},
        Case{"LoopVariable", "surface s() { for (float volume = 0; volume < 3; volume += 1) {} }", {"volume@1"}},
        Case{"MacroNameParametersAndBody", "#define illuminate(a, imager) \\\n  float surface = a\n#define extern 1\n",
             {"illuminate@1", "imager@1", "surface@2", "extern@3"}},
        // Uses of the same words that name nothing.
        Case{"CallsAndCasts",
             "surface s(string map = \"\") {\n"
             "  color c = color texture(map);\n"
             "  float k = float environment(map, vector(1, 0, 0)) + shadow(map, P);\n"
             "  illuminance(P, N, PI) { c += Cl; }\n"
             "  point p = transform(\"shader\", P);\n"
             "  normal n = normalize(N);\n"
             "}",
             {}},
        Case{"CommentsAndStrings", "/* float bump = 1; */\n// surface light\nsurface s(string t = \"float bump\") {}", {}},
        Case{"OtherDirectives", "#include \"texture.h\"\n#ifndef surface\n#endif\nsurface s() {}", {}},
        Case{"ExponentsAndMembers", "surface s() { float a = 1e-3, b = .5; }", {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
