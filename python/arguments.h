// The arguments of one call: each converted to a numpy array of real
// numbers, and the shape they broadcast to. Nothing is copied at this stage;
// a call then reads them dense (every argument at the broadcast shape, as
// the position-array functions want them) or, where they form an open grid,
// as per-axis arrays (open_grid.h).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

namespace shadeops_python {

namespace py = pybind11;

// numpy's asarray and copyto, looked up once when the module loads rather
// than on every argument of every call; kept for the life of the process.
extern py::handle numpy_asarray;
extern py::handle numpy_copyto;

std::string shape_text(const std::vector<py::ssize_t>& shape);
std::vector<py::ssize_t> shape_of(const py::array& a);
std::string type_name(const py::handle& value);

// A null array, where pybind11's default one is an empty array.
template <typename A>
A null_array() {
    return py::reinterpret_borrow<A>(py::handle());
}

struct Arguments {
    const char* fn;
    std::vector<const char*> names;
    // As passed, converted to arrays; a null array for an argument left out
    // (a width of None), which takes no part in broadcasting.
    std::vector<py::array> given;
    // Whether the library reads the argument; one it ignores still
    // broadcasts but is never copied.
    std::vector<bool> read;
    std::vector<py::ssize_t> shape;
    std::size_t n = 1;
    bool scalar = true;

    bool present(std::size_t i) const { return given[i].ptr() != nullptr; }
};

// A null object in values stands for an argument left out.
Arguments arguments(const char* fn, std::vector<const char*> names, const std::vector<py::object>& values);

// Whether the library can read argument i as it is: of dtype T, C-contiguous,
// aligned and of the broadcast shape.
template <typename T>
bool usable(const Arguments& a, std::size_t i) {
    const py::array& g = a.given[i];
    return py::isinstance<py::array_t<T>>(g) && (g.flags() & py::array::c_style) &&
           (g.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_) && shape_of(g) == a.shape;
}

// The arguments the library reads, as C-contiguous, aligned arrays of T of
// the broadcast shape; null data for the others.
template <typename T>
struct Dense {
    std::vector<py::array_t<T>> in;

    const T* data(std::size_t i) const { return in[i] ? in[i].data() : nullptr; }
};

template <typename T>
Dense<T> dense(const Arguments& a) {
    Dense<T> d;
    d.in.assign(a.given.size(), null_array<py::array_t<T>>());
    for (std::size_t i = 0; i < a.given.size(); ++i) {
        if (!a.present(i) || !a.read[i]) continue;
        if (usable<T>(a, i)) {
            d.in[i] = py::reinterpret_borrow<py::array_t<T>>(a.given[i]);
        } else {
            // One pass of numpy's own casting (round to nearest) and
            // broadcasting, which also gathers non-contiguous views.
            d.in[i] = py::array_t<T>(a.shape);
            numpy_copyto(d.in[i], a.given[i], py::arg("casting") = "unsafe");
        }
    }
    return d;
}

}  // namespace shadeops_python
