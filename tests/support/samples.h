// Pseudo-random coordinates of every kind the noises treat specially: plain
// values over many cells, integers, halves, negatives close to zero, values a
// step from a cell boundary, large magnitudes, and repeats of the previous
// value (ties between axes).
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

class Samples {
public:
    explicit Samples(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}

    std::uint64_t next_bits();
    float uniform(float lo, float hi);
    // A coordinate of a randomly chosen kind.
    float coordinate();
    // n coordinates, where each may repeat the one before it.
    std::vector<float> coordinates(int n);

private:
    std::uint64_t state_;
    float last_ = 0.0f;
};

// Values no ordinary input has: NaN, infinities, magnitudes of 2^31 and far
// beyond, the largest float, subnormals and -0.0.
std::vector<float> special_values();

}  // namespace testing_support
