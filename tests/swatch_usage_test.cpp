// How a newcomer meets swatch: rows pasted from the listing, entry-point
// names, help and the version, the usual option habits, the rule for plug-in
// names, a PNG on standard output and float files of any set of slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "support/plugins.h"
#include "support/png_read.h"
#include "support/swatch.h"

#ifdef SWATCH_WITH_OPENEXR
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#endif

namespace {

using namespace testing_support;

// The base list is taken by value, so a caller can build several runs from one list. The additions
// go last, which matters where a later option has to win over an earlier one.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The row of that entry point that comes first in table order.
const host::Row& first_serving(const host::Plugin& plugin, const std::string& entry) {
    // The result refers to an element of the plug-in's own rows, so it must not be used after the
    // plug-in is gone.
    for (const host::Row& row : plugin.rows()) {
        if (row.prototype->name == entry) return row;
    }
    // A reference cannot say "none", so an unknown entry point throws, and gtest reports the
    // exception as a failure of the test that asked.
    throw std::runtime_error("no row serves " + entry);
}

// Each row is called in four spellings: its call, its number, its whole line and its entry point.
// The first and last are compared with the values the host gets from the plug-in directly, the
// middle two with the output of the first.
TEST(SwatchUsage, EveryListedRowAndEntryPointPastesIntoCallAndRender) {
    ScratchDir dir;
    for (const auto& [path, plugin] : every_plugin_and_fixture()) {
        const std::string listing = swatch({"list", path}).out;
        const auto table = table_of(listing);
        // Two lines stand above the rows, so row r is at index r + 2 in both table and lines. The
        // size has to be right before the loop, because the indexing below is unchecked.
        ASSERT_EQ(table.size(), plugin->rows().size() + 2);
        std::vector<std::string> lines;
        std::istringstream split(listing);
        for (std::string line; std::getline(split, line);) lines.push_back(line);
        for (const host::Row& row : plugin->rows()) {
            const std::string call = table[row.index + 2][1];
            const std::string entry = table[row.index + 2][2];
            SCOPED_TRACE(path + ": " + call);
            // The same floats go to the tool as text and to the host directly. The comparison of
            // the results is exact, so texts_of has to write numbers that read back unchanged.
            const std::vector<float> values = values_for(row, 1);

            const Outcome by_call = swatch(with({"call", path, call}, texts_of(values)));
            // An ASSERT leaves the whole test, not just this row; the SCOPED_TRACE above tells
            // which row it was.
            ASSERT_EQ(by_call.status, 0) << by_call.err;
            EXPECT_EQ(printed_slots(by_call.out), host_slots(row, values)) << by_call.out;
            EXPECT_EQ(by_call.err, "");

            // The row's number, which says the call it stands for, and its
            // whole line pasted.
            const Outcome by_number = swatch(with({"call", path, table[row.index + 2][0]}, texts_of(values)));
            // by_call.out was already checked against the host, so equal text is enough here. A
            // number is answered with a note on stderr, while a full call or a full line binds
            // silently.
            EXPECT_EQ(by_number.out, by_call.out);
            EXPECT_EQ(by_number.err, "swatch: row " + std::to_string(row.index) + " is " + call + "\n");
            const Outcome by_line = swatch(with({"call", path, lines[row.index + 2]}, texts_of(values)));
            EXPECT_EQ(by_line.out, by_call.out) << by_line.err;
            EXPECT_EQ(by_line.err, "");

            // An entry point stands for the first row it serves, and says so.
            const host::Row& first = first_serving(*plugin, entry);
            // The values were made for row but go to first, so this relies on rows that share an
            // entry point taking equally many numbers.
            const Outcome by_entry = swatch(with({"call", path, entry}, texts_of(values)));
            ASSERT_EQ(by_entry.status, 0) << by_entry.err;
            EXPECT_EQ(printed_slots(by_entry.out), host_slots(first, values)) << by_entry.out;
            // rfind with position 0 can match at the start alone, so a result of 0 means "begins
            // with". The end of the note is left open because an entry point of several rows adds
            // the others to it.
            EXPECT_EQ(by_entry.err.rfind("swatch: " + entry + " is row " + std::to_string(first.index) + ", " +
                                             call_of(*plugin, first),
                                         0),
                      0u)
                << by_entry.err;

            // Every row overwrites the same r.png; what is checked is that the row can be rendered
            // at all, not its pixels.
            const Outcome render = swatch({"render", path, call, "-o", dir.file("r.png"), "--size", "3x2"});
            EXPECT_EQ(render.status, 0) << render.err;
        }
    }
}

TEST(SwatchUsage, AnEntryPointOfSeveralRowsNamesEachAndRendersTheFirst) {
    ScratchDir dir;
    const std::string lattice = plugin_path("latticeops");
    const Outcome by_entry = swatch({"render", lattice, "v_inoiseP", "-o", dir.file("entry.png"), "--size", "9x4"});
    ASSERT_EQ(by_entry.status, 0) << by_entry.err;
    // The whole note is fixed, so this line must follow when rows of latticeops are added, removed
    // or reordered ahead of row 14.
    EXPECT_EQ(by_entry.err, "swatch: v_inoiseP is row 6, vector improvednoise(point); it also serves rows 10, 14\n");
    const Outcome by_call =
        swatch({"render", lattice, "vector improvednoise(point)", "-o", dir.file("call.png"), "--size", "9x4"});
    ASSERT_EQ(by_call.status, 0) << by_call.err;
    // Both renders have the same size and options, so the files may differ in no byte, whatever
    // spelling chose the row.
    EXPECT_EQ(file_contents(dir.file("entry.png")), file_contents(dir.file("call.png")));
    // The row as the table writes it binds to that row.
    const Outcome by_text = swatch({"call", lattice, "color v_inoiseP (point)", "1.5", "2", "3"});
    ASSERT_EQ(by_text.status, 0) << by_text.err;
    EXPECT_EQ(by_text.out.rfind("result (color): ", 0), 0u) << by_text.out;
}

TEST(SwatchUsage, EveryCommandHasHelpWithAnExample) {
    // A new command has to be added to this list by hand to have its help checked.
    for (const std::string command : {"list", "call", "render", "gallery", "verify"}) {
        // The last spelling puts --help after a plug-in, where it must still win over doing the
        // command's work.
        const std::vector<std::vector<std::string>> asks = {
            {command, "--help"}, {command, "-h"}, {"help", command}, {command, plugin_path("latticeops"), "--help"}};
        // The answer to the first spelling is the measure for all four, so the checks of its text
        // after the loop hold for each of them.
        const std::string first = swatch(asks[0]).out;
        for (const auto& ask : asks) {
            SCOPED_TRACE(testing::PrintToString(ask));
            const Outcome run = swatch(ask);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, first);
        }
        EXPECT_EQ(first.rfind("usage: swatch " + command, 0), 0u) << first;
        // The leading newline demands that "example" begins a line; the next check wants an
        // indented command line that could be pasted.
        EXPECT_NE(first.find("\nexample"), std::string::npos) << first;
        EXPECT_NE(first.find("\n  swatch " + command + " "), std::string::npos) << first;
    }
    const Outcome usage = swatch({"--help"});
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.out.find("swatch COMMAND --help"), std::string::npos) << usage.out;
}

TEST(SwatchUsage, VersionSaysTheReleaseAndWhetherItWritesExr) {
    const Outcome run = swatch({"--version"});
    EXPECT_EQ(run.status, 0);
#ifdef SWATCH_WITH_OPENEXR
    // The version macro is joined to its neighbours as a string literal. The branch is chosen when
    // the test is compiled, so test and tool must be built with the same OpenEXR setting.
    EXPECT_EQ(run.out, "swatch (shadeops) " SHADEOPS_VERSION ", with .exr output\n");
#else
    EXPECT_EQ(run.out, "swatch (shadeops) " SHADEOPS_VERSION ", without .exr output\n");
#endif
}

// --name=value reads as --name value; extensions in any case; "-o -" is a
// PNG on standard output, and what the tool says goes to stderr then; an
// option given twice keeps its last value.
TEST(SwatchUsage, CommonOptionHabits) {
    ScratchDir dir;
    const std::vector<std::string> call = {"render", plugin_path("latticeops"), "float improvednoise(point)"};
    // This run sets the measure: the other spellings in this test have to give the same bytes as
    // a.png.
    const Outcome spaced = swatch(with(call, {"-o", dir.file("a.png"), "--size", "5x3", "--scale", "0.5", "--param", "z=0.25"}));
    ASSERT_EQ(spaced.status, 0) << spaced.err;
    const std::string png = file_contents(dir.file("a.png"));

    // In --param=z=0.25 the first equals sign ends the option's name and the second belongs to its
    // value, so splitting at the last one would break this.
    const Outcome joined = swatch(with(call, {"-o", dir.file("b.PNG"), "--size=5x3", "--scale=0.5", "--param=z=0.25"}));
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_EQ(file_contents(dir.file("b.PNG")), png);

    const Outcome piped = swatch(with(call, {"-o", "-", "--size=5x3", "--scale", "0.5", "--param", "z=0.25"}));
    ASSERT_EQ(piped.status, 0) << piped.err;
    // The output must be the PNG and nothing else, since one extra line of text on standard output
    // would spoil the image.
    EXPECT_EQ(piped.out, png);
    // The extents run from the first pixel to the last: five columns at scale 0.5 end at 4 * 0.5 =
    // 2, three rows at 2 * 0.5 = 1.
    EXPECT_EQ(piped.err.rfind("standard output: 5x3 grey, result, range 0:1; x 0 to 2; y 0 to 1; z = 0.25;", 0), 0u)
        << piped.err;

    // An option given twice keeps its last value, --param its last per name.
    const Outcome twice = swatch(with(call, {"-o", dir.file("nowhere.png"), "-o", dir.file("c.png"), "--size", "9x9",
                                             "--size=5x3", "--scale", "0.5", "--param", "z=4", "--param", "z=0.25"}));
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(file_contents(dir.file("c.png")), png);
    // The exact listing also proves that nowhere.png was never written and that "-o -" made no
    // file called "-".
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"a.png", "b.PNG", "c.png"}));
}

// A name without a slash is a plug-in in the folder beside the tool, with or
// without ".so", whatever the current folder holds; a path is taken as given.
TEST(SwatchUsage, PluginNamesMeanTheFolderBesideTheToolAndPathsMeanFiles) {
    ScratchDir dir;
    // A decoy with the name of a real plug-in: if a bare name were looked up in the current
    // folder, the listing below would fail on this text.
    std::ofstream(dir.file("latticeops.so")) << "not a library\n";
    std::filesystem::copy_file(plugin_path("swirlops"), dir.file("mine.so"));
    for (const std::string name : {"latticeops", "latticeops.so"}) {
        const Outcome run = swatch_in(dir.path(), {"list", name});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(plugin_path("latticeops") + ": family improvednoise", 0), 0u) << run.out;
    }
    // The same file name with "./" in front is a path, so now the decoy is opened and refused with
    // status 2.
    const Outcome local = swatch_in(dir.path(), {"list", "./latticeops.so"});
    EXPECT_EQ(local.status, 2);
    EXPECT_NE(local.err.find("./latticeops.so': not an ELF file"), std::string::npos) << local.err;
    // mine.so is no registered name and lies outside the plug-in folder, so its loading shows that
    // a path needs neither.
    const Outcome mine = swatch_in(dir.path(), {"call", "./mine.so", "f_srdnoise2", "0", "0", "0"});
    ASSERT_EQ(mine.status, 0) << mine.err;
    EXPECT_EQ(mine.err, "swatch: f_srdnoise2 is row 0, float srdnoise(float, float, float)\n");
}

#ifdef SWATCH_WITH_OPENEXR
// Where a channel's expected value is found: slot 0 is the result, slot s is argument s counted
// from 1, and component indexes the singles within it. G of a color result is {0, 1}.
struct Channel {
    const char* name;
    int slot;
    int component;
};

// One render and the channels it must write. The keys of fixed count the call's inputs, not its
// arguments: in color simplexnoise(point, float) the point takes inputs 0 to 2, so w is input 3.
struct ExrCase {
    const char* plugin;  // a registered plug-in, or "" for the fixture
    const char* call;
    std::vector<std::string> options;
    std::vector<Channel> channels;
    std::map<size_t, float> fixed = {};  // input index -> the value --param gives it
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ExrCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ExrCase& c, std::ostream* os) { *os << c.call << " " << testing::PrintToString(c.options); }

class SwatchExr : public testing::TestWithParam<ExrCase> {};

// One float channel per written single, named for what it holds, each the
// value the call gives at the pixel.
TEST_P(SwatchExr, HoldsTheRawValuesOfTheChosenSlotsInNamedChannels) {
    const ExrCase& c = GetParam();
    const std::string path = *c.plugin ? plugin_path(c.plugin) : slot_writes_path();
    // The fixture has no registered name to look its row up by, so its row is found by parsing the
    // call and matching it against the fixture's rows.
    const host::Plugin& owner = *c.plugin ? plugin(c.plugin) : slot_writes();
    const host::Row& row = *c.plugin ? testing_support::row(c.plugin, c.call)
                                     : owner.match(host::parse_prototype(c.call));
    ScratchDir dir;
    const std::string file = dir.file("v.EXR");
    // The size, origin and scale here are repeated as numbers in the pixel loops below and must
    // change together with them.
    const Outcome run = swatch(with({"render", path, c.call, "-o", file, "--size", "4x3", "--origin", "0.25,-0.5",
                                     "--scale", "0.3"},
                                    c.options));
    ASSERT_EQ(run.status, 0) << run.err;

    Imf::InputFile in(file.c_str());
    // Names are compared as sets because OpenEXR keeps channels sorted by name, whatever order
    // --output gave, as with "id,F1".
    std::set<std::string> stored, expected;
    for (auto it = in.header().channels().begin(); it != in.header().channels().end(); ++it) {
        stored.insert(it.name());
        EXPECT_EQ(it.channel().type, Imf::FLOAT) << it.name();
    }
    for (const Channel& ch : c.channels) expected.insert(ch.name);
    ASSERT_EQ(stored, expected);
    // Four pixels by three rows for each channel. The frame buffer keeps raw pointers into these
    // vectors, so they must not be resized before readPixels returns.
    std::vector<std::vector<float>> pixels(c.channels.size(), std::vector<float>(12));
    Imf::FrameBuffer frame;
    for (size_t k = 0; k < c.channels.size(); ++k) {
        frame.insert(c.channels[k].name,
                     Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(pixels[k].data()), sizeof(float), 4 * sizeof(float)));
    }
    in.setFrameBuffer(frame);
    in.readPixels(0, 2);

    // The inputs are the singles of the slots the call does not write: x and
    // y from the pixel, the others 0 or what --param gave.
    std::vector<float> values(value_count(row), 0.0f);
    // One call with sample values serves to learn which slots the row writes; the keys matter
    // here, not the numbers.
    const auto written = host_slots(row, values_for(row, 1));
    std::vector<size_t> inputs;
    // Counts the singles of all arguments, written ones too, so that inputs holds positions in
    // values. For void cellularnoise(point, float, float, float), slots 2 to 4 are written and
    // inputs becomes 0, 1, 2.
    size_t single = 0;
    for (size_t s = 1; s <= row.prototype->arguments.size(); ++s) {
        const int width = host::type_width(row.prototype->arguments[s - 1]);
        for (int k = 0; k < width; ++k, ++single) {
            if (!written.count(static_cast<int>(s))) inputs.push_back(single);
        }
    }
    // Two steps of indexing: the key picks an input, and inputs turns it into a position among all
    // singles.
    for (const auto& [input, value] : c.fixed) values[inputs[input]] = value;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i) {
            // The scale is rounded to float first, the position is worked out in double and then
            // rounded once. The comparison below is exact, so another order of rounding could miss
            // by a last bit.
            values[inputs[0]] = static_cast<float>(0.25 + i * double(0.3f));
            values[inputs[1]] = static_cast<float>(-0.5 + j * double(0.3f));
            const auto slots = host_slots(row, values);
            for (size_t k = 0; k < c.channels.size(); ++k) {
                const Channel& ch = c.channels[k];
                // Exact equality on purpose: the file must hold the value itself, neither scaled
                // to a range nor stored at lower precision. at() throws if the row does not write
                // the slot that the case names.
                EXPECT_EQ(pixels[k][j * 4 + i], slots.at(ch.slot)[ch.component]) << ch.name << " at " << i << "," << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, SwatchExr,
    testing::Values(
        ExrCase{"latticeops", "float improvednoise(point)", {}, {{"Y", 0, 0}}},
        ExrCase{"trigridops", "color simplexnoise(point, float)", {"--param", "w=0.5"}, {{"R", 0, 0}, {"G", 0, 1}, {"B", 0, 2}}, {{3, 0.5f}}},
        ExrCase{"featureops", "void cellularnoise(point, float, float, float)", {}, {{"F1", 2, 0}, {"F2", 3, 0}, {"id", 4, 0}}},
        ExrCase{"featureops", "void cellularnoise(float, float, float, float, float)", {"--output=id,F1"}, {{"id", 5, 0}, {"F1", 3, 0}}},
        ExrCase{"swirlops", "float srdnoise(float, float, float, float, float)", {"--param", "angle=0.5"},
                {{"Y", 0, 0}, {"dx", 4, 0}, {"dy", 5, 0}}, {{2, 0.5f}}},
        ExrCase{"swirlops", "float srdnoise(point, float, float, float, float)", {"--output", "dx,dy,dz"},
                {{"dx", 3, 0}, {"dy", 4, 0}, {"dz", 5, 0}}},
        ExrCase{"", "void slotwrites(float, float, float, float, float)", {"--output", "5,3"}, {{"slot5", 5, 0}, {"slot3", 3, 0}}}));
#endif

}  // namespace
