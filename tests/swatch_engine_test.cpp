// swatch render --engine library against the default engine, the plug-ins:
// the same image, byte for byte, for every one of the 44 rows and every
// fractal sum, as PNG and, where OpenEXR is built, as EXR with the raw
// values; and a clear refusal of a row it does not render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_forms.h"
#include "support/plugins.h"
#include "support/swatch.h"

namespace {

using testing_support::ScratchDir;
using testing_support::swatch;

// The inputs a row has beyond x and y, with values: z and w of the noises,
// the angle of the rotating one.
std::vector<std::string> params_of(const results::RowForm& form) {
    std::vector<std::string> params;
    const bool rotating = form.plugin == "swirlops";
    const int coordinates = rotating ? form.inputs - 1 : form.inputs;
    if (coordinates >= 3) params.insert(params.end(), {"--param", "z=-7.5"});
    if (coordinates >= 4) params.insert(params.end(), {"--param", "w=1.25"});
    if (rotating) params.insert(params.end(), {"--param", "angle=0.8"});
    return params;
}

// Renders with both engines and returns whether the files are the same.
void expect_same_image(const ScratchDir& dir, const results::RowForm& form, const std::vector<std::string>& extra,
                       const std::string& file) {
    std::string images[2];
    for (int e = 0; e < 2; ++e) {
        const std::string engine = e ? "library" : "plugins";
        images[e] = dir.file(engine + "." + file);
        std::vector<std::string> args = {"render", testing_support::plugin_path(form.plugin), form.call, "-o",
                                         images[e], "--size", "97x23", "--origin", "-3.25,-1.5", "--scale", "0.173",
                                         "--engine", engine};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto outcome = swatch(args);
        ASSERT_EQ(outcome.status, 0) << form.call << " " << engine << ": " << outcome.err;
    }
    EXPECT_EQ(testing_support::file_contents(images[0]), testing_support::file_contents(images[1])) << form.call << " as " << file;
}

TEST(SwatchLibraryEngine, RendersEveryRowAsThePluginsRenderIt) {
    const ScratchDir dir;
    ASSERT_EQ(results::row_forms().size(), 44u);
    for (const results::RowForm& form : results::row_forms()) {
        std::vector<std::string> png = params_of(form);
        png.insert(png.end(), {"--depth", "16", "--range", "auto"});
        expect_same_image(dir, form, png, "png");
        if (form.plugin == "featureops" && form.outputs.size() == 3) {
            png.insert(png.end(), {"--look", "ids"});
            expect_same_image(dir, form, png, "ids.png");
        }
        if (form.plugin == "swirlops" && form.outputs.size() > 1) {
            png.insert(png.end(), {"--look", "normals"});
            expect_same_image(dir, form, png, "normals.png");
        }
#ifdef SWATCH_WITH_OPENEXR
        expect_same_image(dir, form, params_of(form), "exr");
#endif
    }
}

// Every kind of sum of every noise that has it, plain, filtered and
// periodic, with fractional octaves and a lacunarity that is no integer.
TEST(SwatchLibraryEngine, RendersEveryFractalSumAsThePluginsRenderIt) {
    const struct {
        const char* plugin;
        const char* call;
        std::vector<const char*> kinds;
    } sums[] = {
        {"latticeops", "float improvednoise(point)", {"fbm", "turbulence", "ridged", "warp"}},
        {"trigridops", "float simplexnoise(point)", {"fbm", "turbulence", "ridged", "warp"}},
        {"swirlops", "float srdnoise(point, float)", {"fbm", "turbulence", "ridged"}},
        {"featureops", "float cellularnoise(point)", {"fbm"}},
        {"featureops", "void cellularnoise(point, float, float)", {"edges"}},
    };
    const ScratchDir dir;
    for (const auto& s : sums) {
        results::RowForm form;
        form.plugin = s.plugin;
        form.call = s.call;
        for (const char* kind : s.kinds) {
            const std::vector<std::string> plain = {"--fractal", kind, "--octaves", "3.5", "--lacunarity", "1.9",
                                                    "--param", "z=0.3", "--range", "auto", "--depth", "16"};
            expect_same_image(dir, form, plain, std::string(kind) + ".png");
            std::vector<std::string> filtered = {"--fractal", kind, "--width", "pixel", "--param", "z=-2.5"};
            if (std::string(s.plugin) == "swirlops") filtered.insert(filtered.end(), {"--param", "angle=0.8"});
#ifdef SWATCH_WITH_OPENEXR
            expect_same_image(dir, form, filtered, std::string(kind) + ".exr");
#else
            filtered.insert(filtered.end(), {"--depth", "16"});
            expect_same_image(dir, form, filtered, std::string(kind) + ".filtered.png");
#endif
        }
    }
    const results::RowForm improved{"latticeops", "float improvednoise(point)", 3, {}, {}};
    expect_same_image(dir, improved, {"--fractal", "ridged", "--period", "4", "--octaves", "5", "--depth", "16"},
                      "period.png");
}

TEST(SwatchLibraryEngine, RefusesARowItCannotRender) {
    const ScratchDir dir;
    const std::string c_plugin = std::string(SHADEOPS_FIXTURE_DIR) + "/c_plugin.so";
    const auto outcome = swatch({"render", c_plugin, "float f_csum(float, float)", "-o", dir.file("x.png"), "--engine",
                                 "library"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("the library engine cannot render float csum(float, float)"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(dir.listing().empty());
}

}  // namespace
