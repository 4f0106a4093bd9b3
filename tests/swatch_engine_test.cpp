// swatch render --engine library against the default engine, the plug-ins:
// the same image, byte for byte, for a row of each family it renders; and a
// clear refusal of a row it does not.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/plugins.h"
#include "support/swatch.h"

namespace {

using testing_support::ScratchDir;
using testing_support::swatch;

// Reads in binary so that no byte is translated. A file that cannot be opened reads as an empty
// string, so the caller checks the tool's exit status before it compares.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SwatchLibraryEngine, RendersTheImageThePluginsRender) {
    // Each row gives the plug-in, the call, the look to draw it with and one input to hold fixed.
    // Together they go through the looks value, ids and normals.
    const struct {
        const char* plugin;
        const char* call;
        const char* look;
        const char* param;
    } rows[] = {
        {"latticeops", "float improvednoise(point)", "value", "z=0.625"},
        {"trigridops", "float simplexnoise(point)", "value", "z=-7.5"},
        {"featureops", "void cellularnoise(point, float, float, float)", "ids", "z=0.625"},
        {"featureops", "void cellularnoise(point, float, float)", "value", "z=3"},
        {"swirlops", "float srdnoise(float, float, float, float, float)", "normals", "angle=0.8"},
        {"swirlops", "float srdnoise(point, float)", "value", "angle=-2.5"},
    };
    const ScratchDir dir;
    for (const auto& r : rows) {
        std::string images[2];
        for (int e = 0; e < 2; ++e) {
            const std::string engine = e ? "library" : "plugins";
            // The two engines write to different names in one folder, so neither image overwrites
            // the other before they are compared.
            images[e] = dir.file(engine + ".png");
            // Width and height differ and the origin is off zero, so swapped axes or a dropped
            // offset would change the bytes. At 16 bits a channel, smaller differences in value
            // reach the file than at 8.
            const auto outcome = swatch({"render", testing_support::plugin_path(r.plugin), r.call, "-o", images[e],
                                         "--size", "97x23", "--origin", "-3.25,-1.5", "--scale", "0.173",
                                         "--look", r.look, "--param", r.param, "--depth", "16", "--engine", engine});
            // A failed run ends the test here, while a differing image below is only recorded and
            // the next row still runs.
            ASSERT_EQ(outcome.status, 0) << r.call << " " << engine << ": " << outcome.err;
        }
        EXPECT_EQ(bytes_of(images[0]), bytes_of(images[1])) << r.call;
    }
}

TEST(SwatchLibraryEngine, RefusesARowItCannotRender) {
    const ScratchDir dir;
    const auto outcome = swatch({"render", testing_support::plugin_path("latticeops"), "color improvednoise(point)",
                                 "-o", dir.file("x.png"), "--engine", "library"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("the library engine cannot render color improvednoise(point)"), std::string::npos)
        << outcome.err;
    // The refusal must come without leaving an output file, not even a partial one.
    EXPECT_TRUE(dir.listing().empty());
}

}  // namespace
