// Reads a PNG back through libpng, samples as they are stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB
    int depth = 0;     // bits per sample
    std::vector<std::uint16_t> samples;

    std::uint16_t at(int x, int y, int c) const { return samples[(size_t(y) * width + x) * channels + c]; }
};

// Empty samples (and a message in error) when the file is not a PNG.
PngImage read_png(const std::string& path, std::string& error);

}  // namespace testing_support
