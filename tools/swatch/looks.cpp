/*
 * Turns sampled floats into images. auto_range picks a range from the finite samples, which
 * value_look uses to rescale them and graph_look to place curves; id_look and normal_look need no
 * range, as they colour each pixel from its bits or its direction. The functions share no state,
 * and each returns a new Image.
 */
#include "looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace swatch {
namespace {

Image blank(int width, int height, int channels, float fill) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.assign(size_t(width) * height * channels, fill);
    return image;
}

// A 32-bit mixing function: every input bit moves about half the output bits.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

}  // namespace

std::optional<std::pair<float, float>> finite_extremes(const std::vector<float>& values) {
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    for (const float v : values) {
        if (!std::isfinite(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Without a finite value, low is still +infinity and high -infinity, so the comparison fails.
    if (!(low <= high)) return std::nullopt;
    return std::pair{low, high};
}

Range auto_range(const Samples& samples) {
    const auto extremes = finite_extremes(samples.values);
    if (!extremes) return Range{-0.5, 0.5};
    const double low = extremes->first, high = extremes->second;
    // A flat set of 3 gets 2.5 to 3.5, where value_look maps 3 to 0.5.
    if (low == high) return Range{low - 0.5, high + 0.5};
    return Range{low, high};
}

Image value_look(Samples samples, const Range& range, bool raw) {
    Image image;
    image.width = samples.width;
    image.height = samples.height;
    image.channels = samples.channels;
    image.pixels = std::move(samples.values);
    if (raw) return image;
    const double span = range.high - range.low;
    // Nothing is clamped: over -1 to 1, a value of 0.5 becomes 0.75 and 3 becomes 2.
    for (float& v : image.pixels) v = static_cast<float>((v - range.low) / span);
    return image;
}

Image id_look(const Samples& samples) {
    Image image = blank(samples.width, samples.height, 3, 0);
    // p counts values but addresses pixels, so the samples must have one channel; more would run
    // past the image.
    for (size_t p = 0; p < samples.values.size(); ++p) {
        std::uint32_t bits;
        // Hashing the bits rather than the number means 0.0 and -0.0 get different colours.
        std::memcpy(&bits, &samples.values[p], sizeof bits);
        const std::uint32_t h = mix(bits);
        // Kept off black, so that every cell stands out from the background.
        for (int c = 0; c < 3; ++c) image.pixels[p * 3 + c] = 0.15f + 0.85f * ((h >> (8 * c)) & 255) / 255.0f;
    }
    return image;
}

Image normal_look(const Samples& samples) {
    Image image = blank(samples.width, samples.height, 3, 0);
    const size_t pixels = size_t(samples.width) * samples.height;
    for (size_t p = 0; p < pixels; ++p) {
        const float* d = &samples.values[p * samples.channels];
        // A slope of dx = 1, dy = 0 gives (-1, 0, 1), of length 1.414, shown as about 0.15, 0.5,
        // 0.85. Reading d[1] requires at least two channels.
        double n[3] = {-double(d[0]), -double(d[1]), 1.0};
        if (samples.channels == 3) n[0] = d[0], n[1] = d[1], n[2] = d[2];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int c = 0; c < 3; ++c) {
            // A zero or non-finite vector has no direction, so it shows as the straight-up normal,
            // 0.5, 0.5, 1.
            const double unit = length > 0 && std::isfinite(length) ? n[c] / length : (c == 2 ? 1.0 : 0.0);
            image.pixels[p * 3 + c] = static_cast<float>(0.5 + 0.5 * unit);
        }
    }
    return image;
}

Image graph_look(const Samples& samples, const Range& range, int height) {
    const int channels = samples.channels == 3 ? 3 : 1;
    Image image = blank(samples.width, height, channels, 1.0f);
    auto paint = [&](int x, int y, const float* colour) {
        // Only y is checked, because curves may leave the image vertically; callers keep x within
        // the width.
        if (y < 0 || y >= height) return;
        std::copy(colour, colour + channels, &image.pixels[(size_t(y) * image.width + x) * channels]);
    };
    // A faint line across the middle of the range.
    const float grid[3] = {0.8f, 0.8f, 0.8f};
    for (int x = 0; x < image.width; ++x) paint(x, (height - 1) / 2, grid);

    const float grey_ink[3] = {0, 0, 0};
    const float channel_ink[3][3] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.6f, 0.1f}, {0.1f, 0.2f, 0.9f}};
    auto row_of = [&](float v) {
        // Row 0 is the top: over 0 to 1 with height 101, 0.25 lands on row 75. Clamping to one row
        // outside the image keeps the conversion to int in range and the vertical runs short; a
        // value beyond the range still marks the edge row, as runs extend a pixel each way.
        const double t = (range.high - v) / (range.high - range.low) * (height - 1);
        return static_cast<int>(std::lround(std::clamp(t, -1.0, double(height))));
    };
    for (int c = 0; c < samples.channels; ++c) {
        const float* ink = channels == 3 ? channel_ink[c] : grey_ink;
        for (int x = 0; x < samples.width; ++x) {
            const float v = samples.values[size_t(x) * samples.channels + c];
            if (!std::isfinite(v)) continue;
            // A vertical run from the previous column's height to this one's,
            // a pixel thick on either side, so steep stretches stay joined.
            const float before = x > 0 ? samples.values[size_t(x - 1) * samples.channels + c] : v;
            const int a = row_of(v);
            // After a gap of non-finite values the curve restarts at its own height.
            const int b = std::isfinite(before) ? row_of(before) : a;
            for (int y = std::min(a, b) - 1; y <= std::max(a, b) + 1; ++y) paint(x, y, ink);
        }
    }
    return image;
}

}  // namespace swatch
