// swatch verify: the plug-ins of this build give the digest it recorded; a
// plug-in built with one changed constant, a recorded digest that differs and
// plug-ins missing from their folder are each named row by row, with exit
// status 1; a missing or unreadable recorded digest is one line and status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "shadeops_plugins.h"
#include "support/plugins.h"
#include "support/swatch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// It has the file name of the build's own latticeops.so, so verify reports its rows under that
// name although it lies in another folder.
constexpr const char kChangedLattice[] = SHADEOPS_FIXTURE_DIR "/changed_perm/latticeops.so";
const std::string kPluginDir = shadeops_build::kPluginDir;

// A final newline adds no empty line and empty text gives no lines, so the size of the result is
// the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// "latticeops.so row 3 \"float f_inoisePF (point, float)\"", as verify names a row.
std::string row_name(const std::string& plugin, const host::Row& row) {
    return plugin + ".so row " + std::to_string(row.index) + " \"" + row.text + "\"";
}

// The rows verify names, one line each, then its count of them.
void expect_named_rows(const Outcome& run, const std::vector<std::string>& names) {
    // The ASSERT below needs a function that returns void, and leaves this helper alone: the
    // calling test carries on.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> got = lines(run.out);
    // One more line than names, for the count. Checked first, because got[i] and got.back() rely
    // on it.
    ASSERT_EQ(got.size(), names.size() + 1) << run.out;
    // The names must come in the order given. What follows the colon is left open, so the digests
    // themselves are not fixed here.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(got[i].rfind(names[i] + ": ", 0), 0u) << got[i];
    const std::string count = names.size() == 1 ? "1 row differs" : std::to_string(names.size()) + " rows differ";
    EXPECT_NE(got.back().find(count + " from the digest recorded in"), std::string::npos)
        << got.back();
}

std::vector<std::string> every_row_of(const std::string& plugin) {
    // Table order, the order in which verify is expected to print the rows.
    std::vector<std::string> names;
    for (const host::Row& row : testing_support::plugin(plugin).rows()) names.push_back(row_name(plugin, row));
    return names;
}

TEST(SwatchVerify, ThePluginsOfTheBuildGiveTheRecordedDigest) {
    // Without names verify covers every plug-in recorded; with one name it covers that plug-in
    // alone.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"verify"}, {"verify", "swirlops.so"}}) {
        const Outcome run = swatch(args);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("swatch verify: all ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find(kPluginDir + "/digest.txt"), std::string::npos) << run.out;
    }
    // The four rows of swirlops are numbered 0 to 3; the cases further down build on that.
    EXPECT_EQ(swatch({"verify", "swirlops.so"}).out.rfind("swatch verify: all 4 rows of 1 plug-in give ", 0), 0u);
}

TEST(SwatchVerify, NamesEveryRowOfAPluginBuiltWithAChangedConstant) {
    // swirlops is passed along unchanged, so its rows must not be named, while the one changed
    // constant has to show in every row of latticeops.
    expect_named_rows(swatch({"verify", "swirlops", kChangedLattice}), every_row_of("latticeops"));
    // The fixture is not part of the recorded digest. That counts as a difference, status 1, and
    // not as an unreadable digest, status 2.
    const Outcome fixture = swatch({"verify", slot_writes_path()});
    EXPECT_EQ(fixture.status, 1);
    EXPECT_NE(fixture.out.find("slot_writes.so row 0 \"float f_product (float, float)\": "), std::string::npos);
    EXPECT_NE(fixture.out.find(" here, not in the recorded digest"), std::string::npos) << fixture.out;
}

// A copy of the tool with the plug-ins and their recorded digest at the same
// place relative to it, to change what the folder holds.
class CopiedTool {
public:
    CopiedTool() {
        const fs::path built = SWATCH_PATH;
        tool_ = fs::path(dir_.path()) / "bin" / built.filename();
        // The plug-in folder is taken relative to the tool's own: a tool in /b/tools with plug-ins
        // in /b/plugins gives ../plugins, which becomes plugins beside bin in the scratch folder.
        // This works on the text of the paths and follows no links.
        folder_ = (tool_.parent_path() / fs::path(kPluginDir).lexically_relative(built.parent_path()))
                      .lexically_normal();
        fs::create_directories(tool_.parent_path());
        fs::create_directories(folder_);
        fs::copy_file(built, tool_);
        // digest.txt lies in the same folder as the plug-ins, so this loop copies it too.
        for (const auto& entry : fs::directory_iterator(kPluginDir)) {
            fs::copy_file(entry.path(), folder_ / entry.path().filename());
        }
    }

    fs::path file(const std::string& name) const { return folder_ / name; }
    // Rewrites the recorded digest: edit gets and returns its lines.
    void edit_recorded(const std::function<std::vector<std::string>(std::vector<std::string>)>& edit) const {
        // The file is read to its end before the next stream opens it, since that truncates the
        // very same file.
        std::ifstream in(file("digest.txt"));
        std::stringstream text;
        text << in.rdbuf();
        std::ofstream out(file("digest.txt"), std::ios::trunc);
        for (const std::string& line : edit(lines(text.str()))) out << line << "\n";
    }
    Outcome verify(const std::vector<std::string>& plugins) const {
        std::vector<std::string> args = {"verify"};
        args.insert(args.end(), plugins.begin(), plugins.end());
        // Runs the copy and not the built tool, so that the edited folder is the one it looks in.
        return swatch_at(tool_.string(), args);
    }

private:
    // Both paths below lie inside this folder, so it has to live as long as they are used.
    ScratchDir dir_;
    fs::path tool_;
    fs::path folder_;
};

// Each case checks swirlops alone, the plug-in with the fewest rows.
TEST(SwatchVerify, NamesEachRowWhoseRecordedDigestDiffers) {
    const std::vector<host::Row>& swirl = plugin("swirlops").rows();
    std::vector<std::string> all_but_swirl;
    // The names are collected in the order verify must print them, plug-in by plug-in.
    for (const char* other : {"featureops", "latticeops", "trigridops"}) {
        for (const std::string& name : every_row_of(other)) all_but_swirl.push_back(name);
    }
    const struct {
        const char* name;
        std::function<void(const CopiedTool&)> change;
        std::vector<std::string> plugins;
        std::vector<std::string> named;
    } cases[] = {
        {"one digest changed",
         [](const CopiedTool& t) {
             t.edit_recorded([](std::vector<std::string> l) {
                 for (std::string& line : l) {
                     // The row number is padded to two places, so in "swirlops.so  3 " the digest
                     // starts at index 15. Its first digit is swapped for another valid one: the
                     // line still parses and just the digest differs.
                     if (line.rfind("swirlops.so  3 ", 0) == 0) line[15] = line[15] == '0' ? '1' : '0';
                 }
                 return l;
             });
         },
         {"swirlops"},
         {row_name("swirlops", swirl[3])}},
        {"one row recorded for another prototype",
         [](const CopiedTool& t) {
             t.edit_recorded([](std::vector<std::string> l) {
                 for (std::string& line : l) {
                     // A trailing space alters the recorded prototype and leaves the digest as it
                     // was, so the prototype must be compared as well.
                     if (line.rfind("swirlops.so  1 ", 0) == 0) line += " ";
                 }
                 return l;
             });
         },
         {"swirlops"},
         {row_name("swirlops", swirl[1])}},
        {"a row recorded that the plug-in lacks",
         [](const CopiedTool& t) {
             t.edit_recorded([](std::vector<std::string> l) {
                 // Row 4 is one past the last row of swirlops. The line is well formed, with
                 // sixteen digits, so it is a difference and not a reading error.
                 l.push_back("swirlops.so  4 0123456789abcdef float f_srdnoise2 (float, float, float)");
                 return l;
             });
         },
         {"swirlops"},
         {"swirlops.so row 4 \"float f_srdnoise2 (float, float, float)\""}},
        {"plug-ins missing from the folder",
         [](const CopiedTool& t) {
             // The digest file still lists the removed plug-ins, and no names are passed, so each
             // of their recorded rows must be named, while swirlops still agrees.
             for (const char* other : {"featureops.so", "latticeops.so", "trigridops.so"}) fs::remove(t.file(other));
         },
         {},
         all_but_swirl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one case's edits cannot reach the next.
        const CopiedTool tool;
        c.change(tool);
        expect_named_rows(tool.verify(c.plugins), c.named);
    }
}

TEST(SwatchVerify, AMissingOrUnreadableRecordedDigestIsOneLineAndStatusTwo) {
    const struct {
        const char* name;
        std::function<void(const CopiedTool&)> change;
        const char* says;
    } cases[] = {
        {"missing", [](const CopiedTool& t) { fs::remove(t.file("digest.txt")); }, "digest.txt': No such file or directory"},
        {"a line that is no digest line",
         [](const CopiedTool& t) {
             t.edit_recorded([](std::vector<std::string> l) {
                 l[2] = "latticeops.so 2 not-a-digest float f_inoiseP (point)";
                 return l;
             });
         },
         "digest.txt' line 3 is not 'PLUGIN ROW DIGEST PROTOTYPE'"},
        {"a short digest",
         [](const CopiedTool& t) {
             t.edit_recorded([](std::vector<std::string> l) {
                 // The digest starts at index 17 after a ten-letter plug-in name and at 15 after
                 // swirlops, so index 20 lies within its sixteen digits either way and fifteen
                 // remain.
                 l[0].erase(20, 1);
                 return l;
             });
         },
         "digest.txt' line 1 is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CopiedTool tool;
        c.change(tool);
        // swirlops is asked for although a broken line may belong to another plug-in: one bad line
        // makes the whole file unusable.
        const Outcome run = tool.verify({"swirlops"});
        EXPECT_EQ(run.status, 2);
        // Nothing may be reported on standard output before the recorded digest has been read in
        // full.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    }
}

}  // namespace
