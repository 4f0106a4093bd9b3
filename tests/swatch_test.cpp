// The swatch tool end to end, run as a program on the built plug-ins and on a
// fixture whose rows write through argument slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/plugins.h"
#include "support/png_read.h"
#include "support/swatch.h"

#ifdef SWATCH_WITH_OPENEXR
#include <ImfFrameBuffer.h>
#include <ImfInputFile.h>
#endif

namespace {

using namespace testing_support;

// Each row as the call that binds to it, beside its entry point.
TEST(SwatchList, ShowsEveryRowAsItsCallWithItsEntryPoint) {
    // Structured bindings walk pairs of a path and its loaded plug-in, so the tool's text output
    // is checked against the same plug-in read directly through the host.
    for (const auto& [path, plugin] : every_plugin_and_fixture()) {
        const Outcome run = swatch({"list", path});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto table = table_of(run.out);
        // The table has two lines ahead of the rows, the summary checked next and one more, so row
        // n stands at table index n + 2. Asserting the size first keeps the indexing below in
        // range.
        ASSERT_EQ(table.size(), plugin->rows().size() + 2) << run.out;
        EXPECT_EQ(table[0][0], path + ": family " + plugin->family() + ", " + std::to_string(plugin->rows().size()) + " rows");
        for (const host::Row& row : plugin->rows()) {
            const auto& cells = table[row.index + 2];
            ASSERT_EQ(cells.size(), 5u) << run.out;
            EXPECT_EQ(cells[0], std::to_string(row.index));
            EXPECT_EQ(cells[1], call_of(*plugin, row));
            EXPECT_EQ(cells[2], row.prototype->name);
            EXPECT_EQ(cells[3], "yes");
        }
    }
    const auto fixture = table_of(swatch({"list", slot_writes_path()}).out);
    // Four rows plus the two leading lines make six. The last column names the slots a row writes,
    // with slot 0 marked as the result. The void row at index 3 therefore shows only argument
    // slots, while the row at index 4 shows its result and two arguments.
    ASSERT_EQ(fixture.size(), 6u);
    EXPECT_EQ(fixture[2][4], "0 (result)");
    EXPECT_EQ(fixture[3][4], "3, 4, 5");
    EXPECT_EQ(fixture[4][4], "0 (result), 3, 4");
}

TEST(SwatchCall, PrintsExactlyWhatTheHostComputesForEveryRow) {
    for (const auto& [path, plugin] : every_plugin_and_fixture()) {
        for (const host::Row& row : plugin->rows()) {
            // Two different sets of inputs are run for each row, so output that ignored its
            // arguments would have to match both sets to pass.
            for (int which = 0; which < 2; ++which) {
                const std::vector<float> values = values_for(row, which);
                std::vector<std::string> args = {"call", path, call_of(*plugin, row)};
                for (const std::string& v : texts_of(values)) args.push_back(v);
                const Outcome run = swatch(args);
                ASSERT_EQ(run.status, 0) << row.text << ": " << run.err;
                // The slots are compared with no tolerance, so a value has to survive being
                // written as text for the command line and read back from the printed output
                // without changing its last bit.
                EXPECT_EQ(printed_slots(run.out), host_slots(row, values)) << row.text << "\n" << run.out;
            }
        }
    }
}

struct KnownCall {
    const char* name;
    const char* plugin;  // a registered plug-in, or "" for the fixture
    const char* call;
    std::vector<std::string> values;
    std::vector<std::string> lines;  // each printed line, from its start
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of KnownCall. Without it a failing case would be shown as raw bytes instead of its call.
void PrintTo(const KnownCall& k, std::ostream* os) { *os << k.call; }

class SwatchKnownValue : public testing::TestWithParam<KnownCall> {};

TEST_P(SwatchKnownValue, PrintsIt) {
    const KnownCall& k = GetParam();
    // An empty plug-in name is recognised by its first character being the terminating zero, and
    // selects the fixture's path.
    const std::string path = *k.plugin ? plugin_path(k.plugin) : slot_writes_path();
    std::vector<std::string> args = {"call", path, k.call};
    args.insert(args.end(), k.values.begin(), k.values.end());
    const Outcome run = swatch(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream printed(run.out);
    std::string line;
    // Expected lines are matched in order and only as prefixes, which lets a case pin the start of
    // a line and leave the rest open. The check after the loop makes the list complete: one more
    // printed line fails the test.
    for (const std::string& expected : k.lines) {
        ASSERT_TRUE(std::getline(printed, line)) << run.out;
        EXPECT_EQ(line.substr(0, expected.size()), expected);
    }
    EXPECT_FALSE(std::getline(printed, line)) << "unexpected line: " << line;
}

// The fixture cases can be worked by hand. Inputs 3 and 4 give 3 * 4 = 12, 3 + 4 = 7 and 3 - 4 =
// -1, and the nines passed for the written arguments must not change that. Inputs 0.5 and -6 give
// the product -3, whose derivative by each factor is the other one. The trailing space in the
// colour case ends the first channel at exactly 0.5 without fixing the other two. The name field
// becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, SwatchKnownValue,
    testing::Values(
        // Integer lattice points give exactly 0.5, in every channel's first.
        KnownCall{"LatticePointP", "latticeops", "float improvednoise(point)", {"1", "2", "3"}, {"result (float): 0.5"}},
        KnownCall{"LatticePointFF", "latticeops", "float improvednoise(float, float)", {"-3", "7"}, {"result (float): 0.5"}},
        KnownCall{"LatticePointColorPF", "latticeops", "color improvednoise(point, float)", {"1", "-2", "3", "4"}, {"result (color): 0.5 "}},
        KnownCall{"SimplexInteger", "trigridops", "float simplexnoise(float)", {"2"}, {"result (float): 0.5"}},
        // The fixture's product, sum and difference, with the written
        // values left off or given.
        KnownCall{"WrittenValuesLeftOff", "", "void slotwrites(float, float, float, float, float)", {"3", "4"},
                  {"slot 3: 12", "slot 4: 7", "slot 5: -1"}},
        KnownCall{"WrittenValuesGiven", "", "void slotwrites(float, float, float, float, float)", {"3", "4", "9", "9", "9"},
                  {"slot 3: 12", "slot 4: 7", "slot 5: -1"}},
        KnownCall{"ResultAndDerivatives", "", "float slotwrites(float, float, float, float)", {"0.5", "-6"},
                  {"result (float): -3", "slot 3: -6", "slot 4: 0.5"}},
        KnownCall{"ThreeChannels", "", "color slotwrites(point, float)", {"1", "2", "3", "0.1"},
                  {"result (color): 0.100000001 0.200000003 0.300000012"}}),
    [](const testing::TestParamInfo<KnownCall>& info) { return std::string(info.param.name); });

// The values the cellular and rotating-gradient families give at the origin.
TEST(SwatchCall, OriginOfTheFamiliesThatWriteArguments) {
    // The three zeros fill the point in slot 1. The remaining arguments are ones the call writes,
    // so their values can be left off.
    const Outcome cellular = swatch({"call", plugin_path("featureops"), "void cellularnoise(point, float, float, float)", "0", "0", "0"});
    ASSERT_EQ(cellular.status, 0) << cellular.err;
    const auto ids = printed_slots(cellular.out);
    // The map's at() would throw on an absent slot, so its presence is asserted before it is read.
    ASSERT_EQ(ids.count(4), 1u) << cellular.out;
    const float id = ids.at(4)[0];
    // An identifier is a whole number held in a float: equal to its own floor and not negative.
    // The exact value is left open.
    EXPECT_EQ(id, std::floor(id));
    EXPECT_GE(id, 0.0f);
    EXPECT_NE(cellular.out.find("id (slot 4): "), std::string::npos) << cellular.out;

    // The derivative at the origin is 2.5 times the rotated gradient (1, 0).
    const struct {
        const char* angle;
        float dx, dy;
    } angles[] = {{"0", 2.5f, 0.0f}, {"1.57079637", 0.0f, 2.5f}};
    // An angle of 0 leaves the gradient at (1, 0), so the slope of 2.5 is all in dx. The second
    // angle is a quarter turn, which carries it to (0, 1) and the slope to dy. The quarter turn is
    // rounded to a single, so its cosine is not exactly zero and the derivatives are compared with
    // a tolerance.
    for (const auto& a : angles) {
        const Outcome run = swatch({"call", plugin_path("swirlops"), "float srdnoise(float, float, float, float, float)",
                                    "0", "0", a.angle});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto slots = printed_slots(run.out);
        // Five arguments occupy slots 1 to 5, and of these only 4 and 5 are written. With the
        // result in slot 0 that makes three printed slots.
        ASSERT_EQ(slots.size(), 3u) << run.out;
        EXPECT_NEAR(slots.at(0)[0], 0.0f, 1e-7f);
        EXPECT_NEAR(slots.at(4)[0], a.dx, 1e-4f) << a.angle;
        EXPECT_NEAR(slots.at(5)[0], a.dy, 1e-4f) << a.angle;
        EXPECT_NE(run.out.find("dx (slot 4): "), std::string::npos) << run.out;
    }
}

// The sample of the value look: (v - LO) / (HI - LO) in double, held as a
// single, clamped to 0..1 and rounded to the nearest level.
std::uint16_t sample_of(float v, double low, double high, int maxval) {
    // The double bounds promote v, so the division is done in double and rounded to a single once.
    // Keeping these steps in this order matters because the result is compared exactly. For
    // example, 0.5 in the range -2 to 2 maps to 0.625, and 0.625 * 65535 = 40959.375 gives level
    // 40959.
    const float mapped = static_cast<float>((v - low) / (high - low));
    // Written as a negated comparison so that a NaN also becomes 0 and never reaches lround, whose
    // result for it is unspecified.
    if (!(mapped > 0)) return 0;
    if (mapped >= 1) return static_cast<std::uint16_t>(maxval);
    return static_cast<std::uint16_t>(std::lround(double(mapped) * maxval));
}

// GoogleTest's fatal assertions need a function returning void, so a failed read is recorded here
// without stopping, and the caller goes on with whatever image came back.
PngImage read_back(const std::string& path) {
    std::string error;
    PngImage image = read_png(path, error);
    EXPECT_TRUE(error.empty()) << path << ": " << error;
    return image;
}

// What render must show: the row's inputs in slot order, the first two fed
// by the pixel, named ones fixed, and the first slot it writes read back.
struct Expected {
    // Indices count single floats from 0 across the inputs, not slots. For a point followed by a
    // float, 2 is the point's third component and 3 is the float. Entries for 0 and 1 would have
    // no effect, since the pixel supplies those.
    std::map<int, float> fixed;  // input index -> value
    int output = -1;             // -1: slot 0, or the first written slot of a void row
};

// A fatal assertion in here returns only from this helper, so a caller looping over rows goes on
// to the next one.
void expect_pixels_equal_the_call(const std::string& path, const host::Plugin& plugin, const host::Row& row,
                                  const std::vector<std::string>& options, const Expected& expected) {
    ScratchDir dir;
    const std::string file = dir.file("out.png");
    // The size is not square and the origin differs in x and y, so swapped axes would show. The
    // range and the 16-bit depth have to agree with the -2, 2 and 65535 passed to sample_of below.
    std::vector<std::string> args = {"render", path, call_of(plugin, row), "-o", file, "--size", "7x5", "--origin",
                                     "-1.5,0.25", "--scale", "0.37", "--range", "-2:2", "--depth", "16", "--look", "value"};
    args.insert(args.end(), options.begin(), options.end());
    const Outcome run = swatch(args);
    ASSERT_EQ(run.status, 0) << row.text << ": " << run.err;
    const PngImage image = read_back(file);
    ASSERT_EQ(image.width, 7);
    ASSERT_EQ(image.height, 5);
    ASSERT_EQ(image.depth, 16);

    // The inputs are the argument singles the call does not write.
    host::Frame probe = frame_for(row, values_for(row, 1));
    // One trial call finds out which slots the row writes, so the helper needs no table of each
    // row's outputs.
    probe.call(row.entry);
    std::vector<std::pair<int, int>> inputs;
    int output = expected.output;
    // Slot 0 is the result and so never an input. For a point and a float that are both only read,
    // the list becomes (1,0), (1,1), (1,2), (2,0).
    for (int s = 1; s < probe.slot_count(); ++s) {
        // Only a void row without a requested output takes its first written argument. Since
        // output is then no longer negative, later written slots do not replace it.
        if (probe.written(s) && output < 0 && row.prototype->result == host::Type::Void) output = s;
        for (int k = 0; k < probe.width(s) && !probe.written(s); ++k) inputs.emplace_back(s, k);
    }
    // Reached with a negative value by rows that return something, whose result is what the image
    // shows.
    if (output < 0) output = 0;
    ASSERT_EQ(image.channels, probe.width(output)) << row.text;

    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 7; ++i) {
            // A new frame for each pixel keeps anything written by the previous call from leaking
            // into this one.
            host::Frame frame(*row.prototype);
            for (size_t n = 0; n < inputs.size(); ++n) {
                float v = expected.fixed.count(n) ? expected.fixed.at(n) : 0.0f;
                // The step is 0.37 rounded to a single and then widened, which is not the same
                // number as the double 0.37. Multiplying and adding in double and narrowing last
                // gives the coordinate the pixels are compared at. Pixel (0, 0) lies exactly on
                // the origin, with no half-pixel shift, and pixel (2, 1) is near (-0.76, 0.62).
                if (n == 0) v = static_cast<float>(-1.5 + i * double(0.37f));
                if (n == 1) v = static_cast<float>(0.25 + j * double(0.37f));
                frame.slot(inputs[n].first)[inputs[n].second] = v;
            }
            frame.call(row.entry);
            for (int c = 0; c < image.channels; ++c) {
                // Equality is exact at 65536 levels, so a coordinate off by a small rounding step
                // can already show up as a different sample.
                ASSERT_EQ(image.at(i, j, c), sample_of(frame.slot(output)[c], -2, 2, 65535))
                    << row.text << " pixel " << i << "," << j << " channel " << c;
            }
        }
    }
}

TEST(SwatchRender, PixelsEqualTheCallAtThemForEveryRow) {
    for (const auto& [path, plugin] : every_plugin_and_fixture()) {
        // Empty options and a default Expected mean that inputs past the first two stay 0 and the
        // output slot is the default one.
        for (const host::Row& row : plugin->rows()) expect_pixels_equal_the_call(path, *plugin, row, {}, {});
    }
}

TEST(SwatchRender, FixedInputsAndChosenOutputs) {
    const host::Plugin& lattice = plugin("latticeops");
    // The names z and w on the command line correspond to input indices 2 and 3, the point's third
    // component and the float after it.
    expect_pixels_equal_the_call(plugin_path("latticeops"), lattice, row("latticeops", "color improvednoise(point, float)"),
                                 {"--param", "z=0.25", "--param", "w=-3.5"}, {{{2, 0.25f}, {3, -3.5f}}, -1});
    const host::Plugin& fixture = slot_writes();
    const host::Row& parts = fixture.match(host::parse_prototype("void slotwrites(float, float, float, float, float)"));
    // Left to the default, this void row would show slot 3, the first it writes. Asking for slot 5
    // shows the difference instead.
    expect_pixels_equal_the_call(slot_writes_path(), fixture, parts, {"--output", "5"}, {{}, 5});
    const host::Row& spread = fixture.match(host::parse_prototype("color slotwrites(point, float)"));
    expect_pixels_equal_the_call(slot_writes_path(), fixture, spread, {"--param", "z=1.5", "--param", "w=0.75"},
                                 {{{2, 1.5f}, {3, 0.75f}}, -1});
}

// x*y over x in 0..2, y in 0..1: the image's own range is 0:2.
TEST(SwatchRender, AutoRangeStretchesToTheImagesOwnExtremes) {
    ScratchDir dir;
    const Outcome run = swatch({"render", slot_writes_path(), "float slotwrites(float, float)", "-o", dir.file("p.png"),
                            "--size", "3x2", "--scale", "1", "--range", "auto"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("range 0:2"), std::string::npos) << run.out;
    const PngImage image = read_back(dir.file("p.png"));
    ASSERT_EQ(image.depth, 8);
    // The row y = 0 is all zeros and the row y = 1 holds 0, 1 and 2. Over the range 0:2 the middle
    // value maps to 0.5, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(image.samples, (std::vector<std::uint16_t>{0, 0, 0, 0, 128, 255}));
}

TEST(SwatchRender, OneThreadAndManyWriteTheSameFile) {
    ScratchDir dir;
    auto render = [&](const std::string& threads) {
        // The thread count is part of the file name, so the second render cannot overwrite the
        // first.
        const std::string file = dir.file("t" + threads + ".png");
        const Outcome run = swatch({"render", plugin_path("latticeops"), "color improvednoise(point)", "-o", file, "--size",
                                "61x47", "--threads", threads});
        EXPECT_EQ(run.status, 0) << run.err;
        return file_contents(file);
    };
    const std::string one = render("1");
    // Two empty strings would compare equal, so the first file must be shown to have content
    // before the comparison means anything.
    EXPECT_FALSE(one.empty());
    // Seven divides neither 61 nor 47, so the work cannot split into equal whole rows or columns.
    // The comparison covers the whole file, not just its pixels.
    EXPECT_EQ(one, render("7"));
}

#ifdef SWATCH_WITH_OPENEXR
TEST(SwatchRender, ExrHoldsTheValuesThemselves) {
    ScratchDir dir;
    const std::string file = dir.file("v.exr");
    const Outcome run = swatch({"render", plugin_path("latticeops"), "color improvednoise(point)", "-o", file, "--size",
                            "5x4", "--origin", "0.5,-2", "--scale", "0.3", "--param", "z=0.125"});
    ASSERT_EQ(run.status, 0) << run.err;
    Imf::InputFile in(file.c_str());
    std::vector<float> pixels(5 * 4 * 3);
    Imf::FrameBuffer frame;
    const char* names[] = {"R", "G", "B"};
    for (int c = 0; c < 3; ++c) {
        // The three channels are read interleaved into one buffer. Strides are in bytes: 12 is
        // three floats to the next pixel and 60 is five pixels to the next line. Each channel
        // starts one float after the one before it.
        frame.insert(names[c], Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(pixels.data() + c), 12, 60));
    }
    in.setFrameBuffer(frame);
    // Both scan line numbers are inclusive, so this reads all four lines.
    in.readPixels(0, 3);
    const host::Row& color = row("latticeops", "color improvednoise(point)");
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 5; ++i) {
            const float x = static_cast<float>(0.5 + i * double(0.3f));
            const float y = static_cast<float>(-2 + j * double(0.3f));
            const std::vector<float> value = call(color, {x, y, 0.125f});
            // No range or level mapping is applied on this path, so the stored floats must equal
            // the computed ones exactly, including values outside 0..1.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(pixels[(j * 5 + i) * 3 + c], value[c]) << i << "," << j;
        }
    }
}
#endif

// What the gallery shows of a row: colour for three channels, identifiers and
// derivatives; a graph, mostly white, for one coordinate.
struct GalleryLook {
    int channels;
    bool graph;
};

GalleryLook gallery_look(const host::Plugin& plugin, const host::Row& row) {
    const host::Prototype& p = *row.prototype;
    // A row with a single float argument has no second axis for the image, so it is drawn as a
    // graph.
    const bool one_coordinate = p.arguments.size() == 1 && p.arguments[0] == host::Type::Float;
    // The length test comes first because size() is unsigned and subtracting 4 from a shorter name
    // would wrap around.
    if (plugin.family() == "cellularnoise") return {p.name.size() > 4 && p.name.substr(p.name.size() - 4) == "_FFF" ? 3 : 1, false};
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (plugin.family() == "srdnoise") return {p.name.rfind("fD_", 0) == 0 ? 3 : 1, false};
    return {host::type_width(p.result), one_coordinate};
}

TEST(SwatchGallery, OneImagePerRowOfEveryPluginAndAnIndexNamingEach) {
    ScratchDir dir, rendered;
    const Outcome run = swatch({"gallery", "-o", dir.path(), "--size", "40x24"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(dir.file("index.html"));
    const std::string index((std::istreambuf_iterator<char>(in)), {});

    size_t rows = 0;
    for (const std::string& name : plugin_names()) {
        const host::Plugin& p = plugin(name);
        rows += p.rows().size();
        for (const host::Row& row : p.rows()) {
            char number[8];
            // Row numbers are padded to two digits, so row 3 becomes 03 and file names sort in row
            // order.
            std::snprintf(number, sizeof number, "%02d", row.index);
            const std::string image = p.family() + "-" + number + "-" +
                                      std::string(host::type_name(row.prototype->result)) + "-" + row.prototype->name + ".png";
            // The call that binds to the row stands above its image, the
            // entry point below it.
            const std::string call = call_of(p, row);
            // The caption, the image and the entry point are matched as one unbroken piece of the
            // page. Finding them separately would not show that they belong together.
            EXPECT_NE(index.find("<code>" + call + "</code><img src=\"" + image + "\" alt=\"" + call +
                                 "\"><small>entry point <code>" + row.prototype->name + "</code>"),
                      std::string::npos)
                << image;
            const PngImage picture = read_back(dir.file(image));
            EXPECT_EQ(picture.width, 40);
            EXPECT_EQ(picture.height, 24);
            const GalleryLook look = gallery_look(p, row);
            EXPECT_EQ(picture.channels, look.channels) << image;
            // This counts samples, not pixels. A one-channel image of 40 by 24 has 960 of them, so
            // a graph needs more than 480 at full white. The comparison with look.graph works both
            // ways: an image that is not a graph must stay at or below half.
            const auto white = std::count(picture.samples.begin(), picture.samples.end(), 255);
            EXPECT_EQ(white > static_cast<long>(picture.samples.size() / 2), look.graph) << image;
            // render, told no slot or look, draws the row as the gallery does.
            const Outcome single = swatch({"render", plugin_path(name), call, "-o", rendered.file(image), "--size",
                                           "40x24", "--scale", "0.2"});
            EXPECT_EQ(single.status, 0) << single.err;
            EXPECT_EQ(file_contents(rendered.file(image)), file_contents(dir.file(image))) << image;
        }
    }
    // One fractal sum of each kind, filtered by the pixel step, in grey.
    const std::pair<std::string, std::string> fractals[] = {
        {"improvednoise-fractal-fbm.png", "float improvednoise(point) --fractal fbm --octaves 6 --width pixel"},
        {"srdnoise-fractal-turbulence.png", "float srdnoise(point, float) --fractal turbulence --octaves 6 --width pixel"},
        {"simplexnoise-fractal-ridged.png", "float simplexnoise(point) --fractal ridged --octaves 6 --width pixel"},
        {"improvednoise-fractal-warp.png", "float improvednoise(point) --fractal warp --octaves 6 --width pixel"},
        {"cellularnoise-fractal-edges.png",
         "void cellularnoise(point, float, float) --fractal edges --octaves 6 --width pixel"},
    };
    for (const auto& [image, caption] : fractals) {
        EXPECT_NE(index.find("<code>" + caption + "</code><img src=\"" + image + "\""), std::string::npos) << image;
        const PngImage picture = read_back(dir.file(image));
        EXPECT_EQ(picture.width, 40);
        EXPECT_EQ(picture.channels, 1);
    }
    const size_t images = rows + std::size(fractals);
    // The extra file is index.html. An exact count also catches stray files and two rows that
    // share a file name.
    EXPECT_EQ(dir.listing().size(), images + 1);
    EXPECT_NE(run.out.find("gallery: " + std::to_string(images) + " images"), std::string::npos) << run.out;
}

TEST(SwatchGallery, RendersTheNamedPluginsOnly) {
    ScratchDir dir;
    // Neither sub nor folder is made by the test, so the tool has to create the whole path itself.
    const Outcome run = swatch({"gallery", "-o", dir.file("sub/folder"), "--size", "8x8", slot_writes_path()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("sub/folder"))) {
        files.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so the names are sorted before being compared
    // with a fixed list. That list holds only the index and the fixture's four rows, with no
    // fractal images.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"index.html", "slotwrites-00-float-f_product.png",
                                               "slotwrites-01-void-parts_FFF.png", "slotwrites-02-float-fD_product.png",
                                               "slotwrites-03-color-v_spread.png"}));
}

}  // namespace
