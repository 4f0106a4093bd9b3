// The checks every C function makes before it computes anything: arrays that
// must be given, element counts that fit, parameters in range. A function
// returns the first failing check's status and then writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "shadeops/shadeops.h"

namespace status {

template <class... P>
bool given(const P*... p) {
    return ((p != nullptr) && ...);
}

// The product of a grid's axis lengths, or false when it does not fit in
// size_t.
inline bool grid_count(std::size_t& count, const std::size_t* lengths, std::size_t axes) {
    count = 1;
    bool fits = true;
    bool empty = false;
    for (std::size_t a = 0; a < axes; ++a) {
        const std::size_t length = lengths[a];
        if (length != 0 && count > SIZE_MAX / length) fits = false;
        count *= length;
        empty = empty || length == 0;
    }
    // A zero axis makes the grid empty however large the others are; a
    // product that overflowed may wrap to 0 without being empty.
    if (empty) count = 0;
    return fits || empty;
}

// Runs batch_call when every check passes: pointers first (only when there
// are elements), then the parameter check's status, whatever n is.
template <class Run>
int run(std::size_t n, bool required_given, int parameters, Run batch_call) {
    if (n != 0 && !required_given) return SHADEOPS_NULL_POINTER;
    if (parameters != SHADEOPS_OK) return parameters;
    if (n != 0) batch_call();
    return SHADEOPS_OK;
}

// run for a grid: the pointers when there are elements (a count too large
// for size_t has elements), the count, the parameters whatever the count.
template <class Run>
int run_grid(bool count_fits, std::size_t n, bool required_given, int parameters, Run grid_call) {
    if (!count_fits) return required_given ? SHADEOPS_COUNT_OVERFLOW : SHADEOPS_NULL_POINTER;
    return run(n, required_given, parameters, grid_call);
}

// run_grid over the grid of these axis lengths.
template <class Run>
int run_grid(std::initializer_list<std::size_t> lengths, bool required_given, int parameters, Run grid_call) {
    std::size_t n;
    const bool fits = grid_count(n, lengths.begin(), lengths.size());
    return run_grid(fits, n, required_given, parameters, grid_call);
}

template <class Run>
int run(std::size_t n, bool required_given, Run batch_call) {
    return run(n, required_given, SHADEOPS_OK, batch_call);
}

// A period of the periodic noises: at least 1.
inline int periods(std::initializer_list<int> p) {
    for (int period : p) {
        if (period < 1) return SHADEOPS_BAD_PERIOD;
    }
    return SHADEOPS_OK;
}

}  // namespace status
