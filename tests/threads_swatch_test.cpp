// swatch rendering a fractal row on 16 threads, for ThreadSanitizer (the tsan
// preset) as much as for the image: the same bytes as on one thread.
#include <gtest/gtest.h>

#include <string>

#include "support/plugins.h"
#include "support/swatch.h"

namespace {

TEST(Threads, SwatchRendersAFractalRowOnSixteenThreadsAsOnOne) {
    testing_support::ScratchDir dir;
    std::string images[2];
    const char* threads[2] = {"1", "16"};
    for (int k = 0; k < 2; ++k) {
        images[k] = dir.file(std::string("fbm-") + threads[k] + ".png");
        const testing_support::Outcome run = testing_support::swatch(
            {"render", testing_support::plugin_path("latticeops"), "float improvednoise(point)", "--fractal", "fbm",
             "--octaves", "6", "--width", "pixel", "--size", "40x48", "--depth", "16", "--threads", threads[k], "-o",
             images[k]});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string one = testing_support::file_contents(images[0]);
    EXPECT_FALSE(one.empty());
    EXPECT_TRUE(one == testing_support::file_contents(images[1]));
}

}  // namespace
