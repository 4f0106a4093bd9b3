// The arrays a call writes: fresh ones, or those the caller passed as out=,
// checked whole before anything is written.
#pragma once

#include <cstddef>
#include <vector>

#include "arguments.h"

namespace shadeops_python {

// One array a call returns: its name in messages, its dtype, and the length
// of its last axis where each sample has several channels (0: none).
struct Result {
    const char* name;
    py::dtype dtype;
    py::ssize_t channels = 0;
};

py::dtype single();

// Which arguments the library reads as they are (usable<T>), the only ones
// an output may be the very same array as.
template <typename T>
std::vector<bool> read_as_is(const Arguments& a) {
    std::vector<bool> as_is(a.given.size());
    for (std::size_t i = 0; i < a.given.size(); ++i) as_is[i] = a.present(i) && a.read[i] && usable<T>(a, i);
    return as_is;
}

// An output may be the very array the library reads an input from (it
// computes in place); any other sharing of memory with an argument or another
// output is refused.
class Outputs {
public:
    Outputs(const Arguments& a, const std::vector<bool>& as_is, std::vector<Result> results, const py::object& out);

    template <typename T>
    T* data(std::size_t k) {
        return static_cast<T*>(arrays_[k].mutable_data());
    }
    py::array& array(std::size_t k) { return arrays_[k]; }
    const std::vector<Result>& results() const { return results_; }
    // Whether an output is also an input, which only a dense call may do.
    bool in_place() const { return in_place_; }

    // out= itself when given; else the fresh arrays, a 0-d result as a numpy
    // scalar, as numpy's own functions return.
    py::object returned() const;

private:
    std::vector<Result> results_;
    bool given_;
    bool scalar_;
    bool in_place_ = false;
    std::vector<py::array> arrays_;
};

}  // namespace shadeops_python
