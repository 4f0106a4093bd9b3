// swatch render --engine library: each row of pixels one grid call of
// libshadeops, its x axis the pixels' x coordinates and every other input a
// single value: the rows' own forms for improvednoise and simplexnoise, the
// cellular singles, the rotating noise with its derivatives, or a fractal
// sum of the row.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "shadeops/shadeops.h"

namespace swatch {

class LibraryEngine {
public:
    // Throws host::Error naming the row and the families the library renders
    // when it cannot compute this one.
    explicit LibraryEngine(const Binding& binding);

    // Computes n pixels: x holds their x coordinates, value(k) the value of
    // input k (in the binding's order) for every other input. Afterwards
    // output(slot, component)[i * stride(slot)] is what the entry point would
    // write into that single for pixel i.
    void compute(const float* x, std::size_t n, const std::function<float(int input)>& value);
    const float* output(int slot, int component) const;
    int stride(int slot) const;

    // The rows this engine renders, for messages.
    static std::string rows();

private:
    std::string family_;
    int coordinates_ = 0;        // the inputs before any trailing one
    int channels_ = 1;           // of the result
    std::vector<int> written_;   // the written argument slots, in order
    std::vector<std::vector<float>> outputs_;  // by slot, each pixel's singles together
};

// The pixels of a render as sample_rows lays them out: per pixel the singles
// read back, in order, or with a fractal sum its one value; x and y follow
// the pixel, the fixed inputs hold their values and every other input 0.
struct LibraryRows {
    // A fractal sum of the row, over its point (and angle), with one filter
    // width or none.
    struct Sum {
        shadeops_fractal_params params;
        std::optional<float> width;
    };
    std::vector<std::pair<const Input*, float>> fixed;
    const Input* x = nullptr;
    const Input* y = nullptr;
    std::vector<std::pair<int, int>> singles;
    std::function<float(int)> x_at, y_at;
    int width = 0, height = 0;
    float* values = nullptr;
    std::optional<Sum> fractal;
};

// Renders rows taken from next until none is left, one grid call per row
// (shadeops_fractal_grid for a sum).
void library_rows(const Binding& binding, const LibraryRows& rows, std::atomic<int>& next,
                  std::atomic<int>& finished);

}  // namespace swatch
