#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/error.h"
#include "host/frame.h"
#include "host/plugin.h"
#include "host/prototype.h"
#include "support/plugins.h"

namespace {

using host::Type;

std::string fixture(const std::string& name) { return SHADEOPS_FIXTURE_DIR "/" + name + ".so"; }

// The message of the host::Error that f throws, or "" when it throws none.
template <class F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const host::Error& e) {
        return e.what();
    }
    return "";
}

TEST(Prototype, AcceptsTheBlankVariantsOfRealTables) {
    const host::Prototype pf{Type::Vector, "v_inoisePF", {Type::Point, Type::Float}};
    for (const char* text : {"vector v_inoisePF (point, float)", "vector v_inoisePF(point, float)",
                             "vector v_inoisePF (point,float)", "  vector  v_inoisePF ( point ,  float )  "}) {
        EXPECT_EQ(host::parse_prototype(text), pf) << text;
    }
    EXPECT_EQ(host::parse_prototype("void worleyP_F (point, float)"),
              (host::Prototype{Type::Void, "worleyP_F", {Type::Point, Type::Float}}));
    EXPECT_EQ(host::parse_prototype("color f ()"), (host::Prototype{Type::Color, "f", {}}));
    EXPECT_EQ(host::format_call(pf), "vector v_inoisePF(point, float)");
}

TEST(Prototype, RejectsMalformedTextSayingWhy) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "empty text"},
        {"   ", "empty text"},
        {"matrix f (float)", "unknown type 'matrix'"},
        {"float f (string)", "unknown type 'string'"},
        {"float f float)", "unexpected 'f'"},
        {"float f", "missing '('"},
        {"float (float)", "missing name"},
        {"float 9f (float)", "starts with a digit"},
        {"float f (float", "missing ')'"},
        {"float f (float, )", "missing argument type"},
        {"float f (, float)", "missing argument type"},
        {"float f (void)", "'void' is not an argument type"},
        {"float f (float) extra", "unexpected text after ')'"},
        {"float f (float;float)", "unexpected ';'"},
        {"float f (float,float,float,float,float,float,float,float,float,float,float,float,float,float,float,"
         "float,float)",
         "too many arguments"},
        {"float f\n(float)", "\\x0a"},
    };
    for (const auto& c : cases) {
        const std::string message = error_of([&] { host::parse_prototype(c.text); });
        EXPECT_NE(message.find(c.says), std::string::npos) << "text: " << c.text << "\nmessage: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(Plugin, ReportsFilesItCannotLoad) {
    const auto dir = std::filesystem::path(testing::TempDir());
    const std::string text_file = (dir / "not_a_library.so").string();
    std::ofstream(text_file) << "float f (float)\n";

    std::ifstream real(testing_support::plugin_path("latticeops"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    const std::string truncated = (dir / "truncated.so").string();
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 3);

    const struct {
        std::string path, family, says;
    } cases[] = {
        {"/nonexistent/latticeops.so", "", "cannot open"},
        {text_file, "", "not an ELF file"},
        {truncated, "", "truncated"},
        {fixture("no_table"), "", "exports no *_shadeops table"},
        {testing_support::plugin_path("latticeops"), "simplexnoise", "has no table 'simplexnoise_shadeops'"},
        {fixture("unterminated_table"), "", "no terminating row within 1024 rows"},
    };
    for (const auto& c : cases) {
        const std::string message = error_of([&] { host::Plugin::open(c.path, c.family); });
        EXPECT_NE(message.find(c.says), std::string::npos) << c.path << ": " << message;
        EXPECT_NE(message.find(c.family.empty() ? c.path : c.family), std::string::npos) << message;
    }
}

TEST(Plugin, ReadsLenientTablesWithWarnings) {
    const host::Plugin plugin = host::Plugin::open(fixture("lenient_table"));
    EXPECT_EQ(plugin.family(), "lenient");
    ASSERT_EQ(plugin.rows().size(), 4u);
    const std::vector<std::string> expected_warnings = {
        "row 0: null init name read as empty",  "row 1: null cleanup name read as empty",
        "row 4: null prototype ends the table", "row 2: prototype \"matrix f_twice (float)\": unknown type",
        "row 3: entry point 'f_missing' is missing",
    };
    for (const std::string& w : expected_warnings) {
        bool found = false;
        for (const std::string& got : plugin.warnings()) found = found || got.find(w) != std::string::npos;
        EXPECT_TRUE(found) << w;
    }
    EXPECT_FALSE(plugin.rows()[2].prototype);
    EXPECT_EQ(plugin.rows()[3].entry, nullptr);

    const host::Row& twice = plugin.match(host::parse_prototype("float lenient(float)"));
    EXPECT_EQ(twice.index, 0);
    EXPECT_EQ(testing_support::call(twice, {1.5f}), std::vector<float>{3.0f});
    EXPECT_EQ(plugin.match(host::parse_prototype("point lenient(point, float)")).index, 1);

    const struct {
        const char* call;
        const char* says;
    } errors[] = {
        {"float lenient(float, float)", "names an entry point the library lacks"},
        {"color lenient(float)", "no row of"},
        {"float other(float)", "offers the family 'lenient', not 'other'"},
    };
    for (const auto& e : errors) {
        const std::string message = error_of([&] { plugin.match(host::parse_prototype(e.call)); });
        EXPECT_NE(message.find(e.says), std::string::npos) << message;
    }
    EXPECT_NE(error_of([&] { plugin.match(host::parse_prototype("color lenient(float)")); })
                  .find("rows: float lenient(float); point lenient(point, float); float lenient(float, float)"),
              std::string::npos);
}

TEST(Frame, TellsWrittenSlotsAndCatchesStraySlotWrites) {
    const host::Plugin plugin = host::Plugin::open(fixture("lenient_table"));
    const host::Row& point_row = plugin.match(host::parse_prototype("point lenient(point, float)"));
    // f_twice writes one single into slot 0, which this row declares as three.
    host::Frame frame = testing_support::frame_for(point_row, {1, 2, 3, 4});
    frame.call(point_row.entry);
    EXPECT_TRUE(frame.written(0));
    EXPECT_FALSE(frame.written(1));
    EXPECT_FALSE(frame.written(2));
    EXPECT_EQ(frame.slot(0)[0], 2.0f);
    EXPECT_TRUE(frame.guards_intact());

    frame.slot(1)[3] = 0.0f;  // one past the point
    EXPECT_FALSE(frame.guards_intact());
}

}  // namespace
