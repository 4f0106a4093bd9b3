/*
 * Produces repeatable test inputs: a 64-bit generator drives the floats, and the same seed and
 * order of calls give the same values. Changing how many draws a call makes therefore shifts the
 * values that follow it.
 */
#include "support/samples.h"

#include <cmath>
#include <limits>

namespace testing_support {

std::uint64_t Samples::next_bits() {
    // splitmix64: fast, and the same sequence on every machine.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float Samples::uniform(float lo, float hi) {
    // The top 24 bits fit a single exactly, so unit can be 0 but stays below 1.
    const float unit = static_cast<float>(next_bits() >> 40) * 0x1p-24f;
    return lo + (hi - lo) * unit;
}

float Samples::coordinate() {
    const float v = uniform(-300.0f, 300.0f);
    switch (next_bits() % 9) {
        case 0: return std::floor(v);
        case 1: return std::floor(v) + 0.5f;
        case 2: return -uniform(0.0f, 1e-6f);
        // With v = 12.7 this is the single just above or just below 12.
        case 3: return std::nextafter(std::floor(v), next_bits() & 1 ? 1e9f : -1e9f);
        case 4: return uniform(-1e7f, 1e7f);
        case 5: return last_;
        case 6: return uniform(-2.0f, 2.0f);
        default: return v;
    }
}

std::vector<float> Samples::coordinates(int n) {
    std::vector<float> c;
    // last_ is set only here, so case 5 repeats the previous axis, or for the first axis the last
    // one of the previous call.
    for (int i = 0; i < n; ++i) c.push_back(last_ = coordinate());
    return c;
}

std::vector<float> special_values() {
    const float inf = std::numeric_limits<float>::infinity();
    // Singles just below 2^31 lie 128 apart, so 0x1p31f - 128.0f is the greatest one below 2^31.
    return {std::numeric_limits<float>::quiet_NaN(),
            -std::numeric_limits<float>::quiet_NaN(),
            inf,
            -inf,
            0x1p31f,
            -0x1p31f,
            0x1p31f - 128.0f,
            -0x1p31f + 128.0f,
            1e20f,
            -1e20f,
            std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::denorm_min(),
            -std::numeric_limits<float>::denorm_min(),
            -0.0f};
}

}  // namespace testing_support
