// Every mistake a user can make with swatch: one line on stderr naming the
// problem, exit status 2, nothing on stdout and no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "support/plugins.h"
#include "support/swatch.h"

namespace {

using namespace testing_support;

// A command line, without the program's name, and the words its refusal must contain. Both are
// kept as templates because the table is filled before the test has made its scratch folder;
// expand puts the real paths in for each run.
struct Mistake {
    // "{dir}", "{lattice}", "{cellular}", "{rotating}", "{no_table}",
    // "{fixture}" and "{plugins}" (their folder) stand for paths; the tool
    // runs in {dir}.
    std::vector<std::string> args;
    // A fragment found anywhere in the message, so it may start in the middle of a path, as
    // "missing.so': cannot open" does. Where it is split over several literals they join without a
    // blank, so the blank between words has to stand inside one of them.
    const char* says;
};

// Works on its own copy of the text and leaves a marker it does not know as it stands. The
// arguments and the expected words both pass through here with the same folder, so a path quoted
// in a message matches the one on the command line.
std::string expand(std::string arg, const ScratchDir& dir) {
    // Built anew on each call because {dir} depends on the folder passed in. {plugins} is taken as
    // the parent of the lattice plug-in's path, and the entry for 'nosuch' expects the tool to
    // name that same folder as the one it searched.
    const std::pair<std::string, std::string> names[] = {
        {"{dir}", dir.path()},
        {"{lattice}", plugin_path("latticeops")},
        {"{cellular}", plugin_path("featureops")},
        {"{swirl}", plugin_path("swirlops")},
        {"{no_table}", SHADEOPS_FIXTURE_DIR "/no_table.so"},
        {"{fixture}", slot_writes_path()},
        {"{cellular}", plugin_path("featureops")},
        {"{rotating}", plugin_path("swirlops")},
        {"{plugins}", std::filesystem::path(plugin_path("latticeops")).parent_path().string()},
    };
    // The markers are replaced one after the other over the whole text, so a path put in by an
    // earlier pair is searched again for the later names. No path may therefore contain a marker.
    for (const auto& [name, value] : names) {
        // Searches from the start again after each replacement, since the text has changed length,
        // and so handles a marker that occurs twice. With the folder /tmp/s, "{dir}/out.png" loses
        // 5 characters at position 0, gains 6 and becomes "/tmp/s/out.png"; the next search finds
        // nothing and ends the loop.
        for (size_t at; (at = arg.find(name)) != std::string::npos;) arg.replace(at, name.size(), value);
    }
    return arg;
}

// Puts the options under test behind a render command that is complete without them, so that the
// refusal can be put down to those options. render_with({"--size", "0x5"}) gives seven arguments,
// the last two being the bad size; render_with({"-o"}) ends in an option with no value after it.
std::vector<std::string> render_with(std::vector<std::string> options) {
    std::vector<std::string> args = {"render", "{lattice}", "float improvednoise(point)", "-o", "{dir}/out.png"};
    // A later -o names the file.
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// Entries lean on what the test puts into {dir}: notes.so is a text file, folder.png is a folder,
// and nothing called missing exists. As the tool runs in {dir}, the bare name notes.so does exist
// in its current folder, and that entry shows that it is still not looked up there. Every entry
// must fail without leaving a new file, because all of them share the one folder.
const Mistake kMistakes[] = {
    {{"frobnicate"}, "unknown command 'frobnicate'"},
    // The plug-in.
    {{"list", "{dir}/missing.so"}, "missing.so': cannot open: No such file or directory"},
    {{"list", "{dir}/notes.so"}, "notes.so': not an ELF file"},
    {{"list", "{no_table}"}, "no_table.so' exports no *_shadeops table"},
    {{"call", "{dir}/missing.so", "float improvednoise(float)", "1"}, "cannot open"},
    // A name without a slash is a plug-in in the folder beside the tool only.
    {{"list", "nosuch"},
     "no plug-in 'nosuch': looked in '{plugins}', found featureops.so, latticeops.so, swirlops.so, "
     "trigridops.so; name a file elsewhere by its path, such as ./nosuch.so"},
    {{"call", "notes.so", "float improvednoise(float)", "1"}, "no plug-in 'notes.so': looked in"},
    {{"gallery", "-o", "{dir}/g", "{no_table}"}, "exports no *_shadeops table"},
    // The call.
    {{"call", "{lattice}", "color improvednoise(point, point)", "1"},
     "no row of '{lattice}' matches color improvednoise(point, point); rows: float "
     "improvednoise(float); float improvednoise(float, float);"},
    {{"call", "{lattice}", "float simplexnoise(float)", "1"}, "offers the family 'improvednoise', not 'simplexnoise'"},
    {{"call", "{lattice}", "float improvednoise(", "1"}, "prototype \"float improvednoise(\": missing argument type"},
    {{"call", "{lattice}"}, "call needs a call such as"},
    {{"call"}, "call needs a plug-in"},
    {{"call", "{lattice}", "f_nosuch", "1"},
     "'f_nosuch' is no entry point of '{lattice}'; its entry points: f_inoiseF, "
     "f_inoiseFF, f_inoiseP, f_inoisePF, v_inoiseF, v_inoiseFF, v_inoiseP, v_inoisePF"},
    {{"render", "{lattice}", "float f_inoiseP (float)", "-o", "{dir}/out.png"},
     "offers the family 'improvednoise', not 'f_inoiseP'"},
    {{"render", "{lattice}", "float improvednoise(matrix)", "-o", "{dir}/out.png"}, "unknown type 'matrix'"},
    // A row by its number, or its line of swatch list.
    {{"call", "{lattice}", "16", "1"}, "no row 16 in '{lattice}'; its rows are 0 to 15"},
    {{"call", "{lattice}", "99999999999", "1"}, "no row 99999999999 in '{lattice}'; its rows are 0 to 15"},
    {{"call", "{lattice}", "2  float improvednoise(float)  f_inoiseF  yes  0 (result)", "1"},
     "'2 float improvednoise(float) f_inoiseF yes 0 (result)' is not a line of swatch list for '{lattice}': row 2 is "
     "float improvednoise(point)"},
    {{"call", "{lattice}", "2 float improvednoise(point)x", "1"}, "is not a line of swatch list"},
    {{"render", "{cellular}", "8", "-o", "{dir}/out.png"}, "no row 8 in '{cellular}'; its rows are 0 to 7"},
    // The values.
    {{"call", "{lattice}", "float improvednoise(point)", "1", "2"}, "float improvednoise(point) takes 3 values (x, y, z), not 2"},
    {{"call", "{lattice}", "float improvednoise(point)", "1", "2", "3", "4"}, "takes 3 values (x, y, z), not 4"},
    {{"call", "{lattice}", "float improvednoise(float)", "1", "2"}, "float improvednoise(float) takes 1 value (x), not 2"},
    {{"call", "{fixture}", "void slotwrites(float, float, float, float, float)", "1"},
     "takes 2 to 5 values (x, y, then optionally slot 3, slot 4, slot 5), not 1"},
    {{"call", "{lattice}", "float improvednoise(point)", "1", "2", "x"}, "value 'x' is not a number"},
    {{"call", "{lattice}", "float improvednoise(point)", "1", "2", "3x"}, "value '3x' is not a number"},
    {{"call", "{lattice}", "float improvednoise(point)", "1", "2", ""}, "value '' is not a number"},
    {{"call", "{lattice}", "float improvednoise(point)", "1", "2", "1e39"}, "value '1e39' is beyond the range of a float"},
    // Size, origin, scale, range, depth, threads.
    {render_with({"--size", "0x5"}), "bad size '0x5': expected WIDTHxHEIGHT, each from 1 to 16384"},
    {render_with({"--size", "64"}), "bad size '64'"},
    {render_with({"--size", "4xb"}), "bad size '4xb'"},
    {render_with({"--size", "16385x2"}), "bad size '16385x2'"},
    {render_with({"--size", "-4x4"}), "bad size '-4x4'"},
    {{"gallery", "-o", "{dir}/g", "--size", "1x0"}, "bad size '1x0'"},
    {render_with({"--scale", "0"}), "bad scale '0': expected a finite number above 0"},
    {render_with({"--scale", "-0.5"}), "bad scale '-0.5'"},
    {render_with({"--scale", "inf"}), "bad scale 'inf'"},
    {render_with({"--scale", "big"}), "bad scale 'big'"},
    {render_with({"--origin", "1"}), "bad origin '1': expected X,Y"},
    {render_with({"--origin", "1,nan"}), "bad origin '1,nan'"},
    {render_with({"--range", "1:0"}), "bad range '1:0': expected LO:HI, finite with LO below HI, or auto"},
    {render_with({"--range", "0:0"}), "bad range '0:0'"},
    {render_with({"--range", "a:b"}), "bad range 'a:b'"},
    {render_with({"--range", "1"}), "bad range '1'"},
    {render_with({"--range", "nan:1"}), "bad range 'nan:1'"},
    {render_with({"--range", "0:inf"}), "bad range '0:inf'"},
    {render_with({"--depth", "12"}), "bad depth '12': expected 8 or 16"},
    {render_with({"--threads", "0"}), "bad thread count '0'"},
    {render_with({"--look", "sepia"}), "bad look 'sepia'"},
    // The output slot.
    {render_with({"--output", "7"}), "bad output slot '7': float improvednoise(point) writes 0 (result)"},
    {render_with({"--output", "1"}), "bad output slot '1'"},
    {render_with({"--output", "F2"}), "bad output slot 'F2'"},
    {{"render", "{fixture}", "void slotwrites(float, float, float, float, float)", "-o", "{dir}/out.png", "--output", "2"},
     "bad output slot '2': void slotwrites(float, float, float, float, float) writes 3, 4, 5"},
    // Normals are made of derivatives, never of other results.
    {render_with({"--look", "normals"}), "bad output slot: the look normals takes two or three derivative singles"},
    {{"render", "{lattice}", "color improvednoise(point)", "-o", "{dir}/out.png", "--look", "normals"},
     "the look normals takes two or three derivative singles; color improvednoise(point) writes 0 (result)"},
    {{"render", "{cellular}", "void cellularnoise(point, float, float)", "-o", "{dir}/out.png", "--look", "normals"},
     "the look normals takes two or three derivative singles; void cellularnoise(point, float, float) writes 2 (F1), 3 (F2)"},
    {{"render", "{cellular}", "worleyP_FF", "-o", "{dir}/out.png", "--look", "normals", "--output", "F1,F2"},
     "the look normals takes two or three derivative singles"},
    {{"render", "{rotating}", "fD_srdnoise2", "-o", "{dir}/out.png", "--look", "normals", "--output", "0,dx"},
     "the look normals takes two or three derivative singles"},
    {{"render", "{cellular}", "worleyP_FFF", "-o", "{dir}/out.png", "--output", "F1,id,F1"},
     "bad output slot 'F1': F1,id,F1 names slot 2 twice"},
    {{"render", "{lattice}", "color improvednoise(point)", "-o", "{dir}/out.png", "--look", "ids"},
     "the look ids takes one float slot"},
    {{"render", "{cellular}", "worleyP_FFF", "-o", "{dir}/out.png", "--output", "F1,F2"},
     "bad output slot: a PNG shows one slot, or the two or three derivatives of a row through --look normals, and a "
     ".exr holds any set of slots; void cellularnoise(point, float, float, float) writes 2 (F1), 3 (F2), 4 (id)"},
    // Inputs.
    {render_with({"--param", "q=1"}), "bad parameter 'q': float improvednoise(point) has the inputs x, y, z"},
    {render_with({"--param", "y=1"}), "bad parameter 'y': it follows the pixel position"},
    {render_with({"--param", "z=deep"}), "parameter z 'deep' is not a number"},
    {render_with({"--param", "z"}), "bad parameter 'z': expected NAME=VALUE"},
    {{"render", "{fixture}", "void slotwrites(float, float, float, float, float)", "-o", "{dir}/out.png", "--look",
      "graph", "--param", "x=1"},
     "bad parameter 'x': it follows the pixel position"},
    // Fractal sums: the rows each kind takes, and their options.
    {{"call", "{lattice}", "color improvednoise(point)", "--fractal", "fbm", "1", "2", "3"},
     "--fractal fbm takes float improvednoise(point), float simplexnoise(point), float srdnoise(point, float) or "
     "float cellularnoise(point), not color improvednoise(point)"},
    {{"call", "{lattice}", "float improvednoise(point)", "--fractal", "edges", "1", "2", "3"},
     "--fractal edges takes void cellularnoise(point, float, float), not float improvednoise(point)"},
    {{"call", "{cellular}", "float cellularnoise(point)", "--fractal", "ridged", "1", "2", "3"},
     "--fractal ridged takes float improvednoise(point), float simplexnoise(point) or float srdnoise(point, float), "
     "not float cellularnoise(point)"},
    {{"call", "{swirl}", "float srdnoise(point, float)", "--fractal", "warp", "1", "2", "3", "0"},
     "--fractal warp takes float improvednoise(point) or float simplexnoise(point), not float srdnoise(point, float)"},
    {{"call", "{lattice}", "float improvednoise(point)", "--fractal", "spiral", "1", "2", "3"},
     "bad fractal 'spiral': expected fbm, turbulence, ridged, warp or edges"},
    {{"call", "{lattice}", "float improvednoise(point)", "--octaves", "3", "1", "2", "3"},
     "option --octaves needs --fractal fbm|turbulence|ridged|warp|edges"},
    {{"call", "{lattice}", "float improvednoise(point)", "--fractal", "fbm", "--width", "pixel", "1", "2", "3"},
     "--width pixel takes the pixel step of a render; call takes a number"},
    {{"call", "{lattice}", "float improvednoise(point)", "--fractal", "fbm", "--gain", "half", "1", "2", "3"},
     "gain 'half' is not a number"},
    {{"call", "{lattice}", "float improvednoise(point)", "--fractal", "fbm", "1", "2"}, "takes 3 values (x, y, z), not 2"},
    {render_with({"--fractal", "fbm", "--look", "normals"}), "--fractal draws one value per pixel: the look value or graph"},
    {render_with({"--fractal", "fbm", "--output", "0"}), "--output chooses among a row's own slots"},
    {render_with({"--width", "pixel"}), "option --width needs --fractal"},
    {render_with({"--fractal", "fbm", "--amount"}), "option --amount needs a value"},
    // The command line itself.
    {render_with({"--frobnicate"}), "unknown render option '--frobnicate'; try swatch render --help"},
    {render_with({"--size=0x5"}), "bad size '0x5'"},
    {render_with({"--size="}), "bad size ''"},
    {render_with({"-o"}), "option -o needs a value"},
    {{"render", "{lattice}", "float improvednoise(point)"}, "render needs -o FILE"},
    {{"render", "{lattice}", "-o", "{dir}/out.png"}, "render takes a plug-in and a call"},
    {{"gallery", "--colour"}, "unknown gallery option '--colour'; try swatch gallery --help"},
    // The output path.
    {{"render", "{lattice}", "float improvednoise(point)", "-o", "{dir}/missing/out.png"},
     "cannot write '{dir}/missing/out.png': No such file or directory"},
    {{"render", "{lattice}", "float improvednoise(point)", "-o", "{dir}/notes.so/out.png"}, "Not a directory"},
    {{"render", "{lattice}", "float improvednoise(point)", "-o", "{dir}/folder.png"},
     "cannot write '{dir}/folder.png': Is a directory"},
    {{"render", "{lattice}", "float improvednoise(point)", "-o", "{dir}/out.jpg"},
     "cannot write '{dir}/out.jpg': unknown image format, expected a .png or .exr name"},
    {{"gallery", "-o", "{dir}/notes.so/gallery"}, "cannot create the gallery folder '{dir}/notes.so/gallery'"},
#ifdef SWATCH_WITH_OPENEXR
    // A float file holds raw values: what only shapes display colours is
    // refused, not ignored.
    {render_with({"-o", "{dir}/v.exr", "--range", "0:2"}),
     "--range shapes display colours, which '{dir}/v.exr' does not hold: a .exr holds the raw values of the slots "
     "--output names; drop --range or write a .png"},
    {render_with({"-o", "{dir}/v.EXR", "--depth", "16"}), "--depth shapes display colours"},
    {render_with({"-o", "{dir}/v.exr", "--look", "graph"}), "--look shapes display colours"},
    {{"render", "{rotating}", "fD_srdnoise2", "-o", "{dir}/v.exr", "--look=normals"}, "--look shapes display colours"},
#endif
};

// Runs the whole table in one folder and goes on after a failed check, so a single run reports
// every entry that misbehaves. A file left by one entry also fails the listing check of those
// after it; the first trace reported is the one to follow.
TEST(SwatchErrors, EachIsOneLineAndStatusTwoAndLeavesNoFile) {
    ScratchDir dir;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before any child starts. The file serves twice: as a library that is not ELF, and as a path
    // component that is not a folder.
    std::ofstream(dir.file("notes.so")) << "not a library\n";
    // A folder with an image's name, so that rendering to it has a good extension and an existing
    // parent and fails only because the target is a directory.
    std::filesystem::create_directory(dir.file("folder.png"));
    // Taken after the two items above are made, so it holds folder.png and notes.so. Listings are
    // sorted, which lets them be compared directly.
    const std::vector<std::string> before = dir.listing();
    for (const Mistake& m : kMistakes) {
        std::vector<std::string> args;
        for (const std::string& a : m.args) args.push_back(expand(a, dir));
        // The checks below do not say which entry they belong to; the trace adds the expanded
        // command line to each failure within this pass of the loop.
        SCOPED_TRACE(testing::PrintToString(args));
        // Running inside the scratch folder matters for more than bare names: a file the tool
        // wrote under a relative path would land there too and show up in the listing.
        const Outcome run = swatch_in(dir.path(), args);
        // A child that dies of a signal has status -1, so a crash fails here even if it printed
        // the right words first.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string says = expand(m.says, dir);
        // rfind with position 0 can match only at the very start, so this is a test for a prefix;
        // any other text gives npos.
        EXPECT_EQ(run.err.rfind("swatch: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        // Counts line ends over all of stderr: a message without its final newline gives 0, and
        // one followed by a usage text gives 2 or more.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(dir.listing(), before);
    }
}

#ifndef SWATCH_WITH_OPENEXR
// The counterpart of the .exr entries in kMistakes, which exist only in builds with OpenEXR. The
// command is otherwise complete, so the file's extension is the one thing left to refuse.
TEST(SwatchErrors, ExrNeedsOpenExrAtBuildTime) {
    ScratchDir dir;
    const Outcome run = swatch({"render", plugin_path("latticeops"), "float improvednoise(point)", "-o", dir.file("v.exr")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("built without OpenEXR"), std::string::npos) << run.err;
    EXPECT_TRUE(dir.listing().empty());
}
#endif

// Interrupted while it renders, on one thread so that it is still at it, the
// tool removes its temporary file and dies of the signal.
TEST(SwatchErrors, AnInterruptedRenderLeavesNoFile) {
    ScratchDir dir;
    // 4096x4096 is 16,777,216 pixels for one thread, meant to last well beyond the 300
    // milliseconds after which SIGINT is sent. A render that finished sooner would leave signal at
    // 0 and fail the next check, so the size has to stay large enough for the machine.
    const Outcome run = swatch({"render", plugin_path("latticeops"), "float improvednoise(point, float)", "-o",
                                dir.file("big.png"), "--size", "4096x4096", "--threads", "1"},
                               300);
    // The signal is set only when it ended the child. A tool that caught SIGINT, cleaned up and
    // then exited with a status of its own would not pass.
    EXPECT_EQ(run.signal, SIGINT) << run.out << run.err;
    // Covers the temporary file as well as big.png itself, since any name at all in the folder
    // fails it.
    EXPECT_TRUE(dir.listing().empty());
}

// A row that does not parse or lacks its entry point is named in the index
// and not rendered; the others are.
TEST(SwatchErrors, GalleryPassesOverRowsThatCannotBeCalled) {
    ScratchDir dir;
    const Outcome run = swatch({"gallery", "-o", dir.path(), "--size", "4x4", SHADEOPS_FIXTURE_DIR "/lenient_table.so"});
    // Skipped rows do not make the gallery fail: the status is 0 although two rows are reported on
    // stderr. The checks below need a finished gallery, so a failure stops the test here.
    ASSERT_EQ(run.status, 0) << run.err;
    // Rows are numbered from 0 in table order, so the two that can be called are 0 and 1. Row 2
    // has the type matrix, which prototypes do not know, and row 3 names an entry point the
    // library lacks.
    EXPECT_NE(run.err.find("row 2 \"matrix f_twice (float)\" cannot be called"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("row 3 \"float f_missing (float, float)\" cannot be called"), std::string::npos) << run.err;
    // The comparison is exact, so it also shows that rows 2 and 3 left no image. Both images come
    // from f_twice; the row number and the result type in the name keep them apart.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"index.html", "lenient-00-float-f_twice.png", "lenient-01-point-f_twice.png"}));
    std::ifstream in(dir.file("index.html"));
    const std::string index((std::istreambuf_iterator<char>(in)), {});
    // The index keeps the prototype as the table spells it, with the blank before the bracket, and
    // puts the note in the place of a picture.
    EXPECT_NE(index.find("<code>matrix f_twice (float)</code><small>not rendered"), std::string::npos) << index;
}

// The usage text starts with "usage: " and not "swatch: ", so running without arguments cannot be
// an entry of kMistakes and is checked here.
TEST(SwatchErrors, NoArgumentsPrintsUsage) {
    const Outcome run = swatch({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("usage: swatch list", 0), 0u) << run.err;
    // Help that was asked for is a success: the same opening words go to stdout with status 0,
    // where the run without arguments sends them to stderr with status 2.
    const Outcome help = swatch({"help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: swatch list", 0), 0u) << help.out;
}

}  // namespace
