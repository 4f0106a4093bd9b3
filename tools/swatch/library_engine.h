// swatch render --engine library: a row of pixels per batch call of
// libshadeops, for the rows whose results the library computes exactly
// (the batch noise, remapped as the adaptors remap it where the row does).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binding.h"

namespace swatch {

class LibraryEngine {
public:
    // Throws host::Error naming the row and the rows the library renders
    // when it cannot compute this one.
    explicit LibraryEngine(const Binding& binding);

    // The values of the argument single (slot, component) for n pixels.
    using Inputs = std::function<const float*(int slot, int component)>;

    // Computes n pixels; afterwards output(slot) holds the n values the
    // entry point would write into the one-single slot.
    void compute(const Inputs& in, std::size_t n);
    const float* output(int slot) const;

    // The rows this engine renders, for messages: "float improvednoise(point), ...".
    static std::string rows();

private:
    std::string entry_;
    std::vector<std::vector<float>> outputs_;  // by slot
    std::vector<double> position_[3], f1_, f2_;
    std::vector<std::uint32_t> id_;
};

// The pixels of a render as sample_rows lays them out: per pixel the singles
// read back, in order; x and y follow the pixel, the fixed inputs hold their
// values and every other input 0.
struct LibraryRows {
    std::vector<std::pair<const Input*, float>> fixed;
    const Input* x = nullptr;
    const Input* y = nullptr;
    std::vector<std::pair<int, int>> singles;
    std::function<float(int)> x_at, y_at;
    int width = 0, height = 0;
    float* values = nullptr;
};

// Renders rows taken from next until none is left, one batch call per row.
void library_rows(const Binding& binding, const LibraryRows& rows, std::atomic<int>& next,
                  std::atomic<int>& finished);

}  // namespace swatch
