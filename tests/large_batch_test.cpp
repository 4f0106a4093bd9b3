// One batch of more than 2^32 elements, computed in place: an index or count
// held in 32 bits anywhere on the way would wrap and leave elements beyond
// 2^32 wrong or unwritten. It needs 16 GiB of memory and minutes, so it runs
// on request only (ctest --preset large-batch), never in CI.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "lattice/noise.h"
#include "shadeops/shadeops.h"

namespace {

constexpr std::size_t kCount = (std::size_t{1} << 32) + 3;

// A different input for every index modulo 2^32 and its wrapped twin.
float input(std::size_t i) { return static_cast<float>(i % 1000003) / 256.0f; }

TEST(LargeBatch, Noise1InPlaceOverMoreThanTwoTo32ElementsGivesTheScalarResults) {
    static_assert(sizeof(std::size_t) >= 8, "a 64-bit size_t");
    if (!std::getenv("SHADEOPS_LARGE_BATCH")) GTEST_SKIP() << "SHADEOPS_LARGE_BATCH is not set";
    std::unique_ptr<float[]> x(new (std::nothrow) float[kCount]);
    ASSERT_TRUE(x) << "cannot allocate " << kCount * sizeof(float) << " bytes";
    for (std::size_t i = 0; i < kCount; ++i) x[i] = input(i);

    ASSERT_EQ(shadeops_noise1(x.get(), x.get(), kCount), SHADEOPS_OK);

    // The first elements, those about 2^31 and 2^32, and the last.
    const std::size_t starts[] = {0, (std::size_t{1} << 31) - 64, (std::size_t{1} << 32) - 4096};
    std::size_t checked = 0, wrong = 0;
    for (std::size_t start : starts) {
        const std::size_t end = start == starts[2] ? kCount : start + 128;
        for (std::size_t i = start; i < end; ++i, ++checked) {
            const float want = lattice::noise1(input(i));
            if (std::memcmp(&x[i], &want, sizeof want) != 0) {
                if (++wrong <= 8) ADD_FAILURE() << "element " << i << ": " << x[i] << ", the scalar function " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0u) << "of " << checked << " checked";
}

}  // namespace
