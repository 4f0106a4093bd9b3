// Arguments that broadcast as an open grid, as numpy.ogrid and
// meshgrid(sparse=True) make them: each coordinate varies along one axis of
// its own, or is constant (one value); every other argument is constant.
// Such a call takes the library's grid form, which reads one short array per
// axis instead of one value per sample per coordinate, and gives the same
// bits as the dense call.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "arguments.h"
#include "outputs.h"

namespace shadeops_python {

struct OpenGrid {
    // Per coordinate, x first: the broadcast axis it varies along (-1 when
    // constant) and its number of values.
    std::vector<int> axis;
    std::vector<std::size_t> length;
    // Whether the grid's own layout, x fastest, is the broadcast shape's:
    // x varies along the last of the varying axes, y along the one before...
    bool in_order = true;
};

// The grid the first `coordinates` arguments make, if they make one and
// every other argument given is constant. Empty results take the dense path.
std::optional<OpenGrid> open_grid(const Arguments& a, std::size_t coordinates);

// An argument that varies along one axis at most, as a 1-D C-contiguous
// array of T: its own memory where it can be, else one converted copy.
template <typename T>
py::array_t<T> axis_values(const Arguments& a, std::size_t i) {
    const py::array flat = a.given[i].attr("reshape")(-1);
    const py::ssize_t length = flat.shape(0);
    if (py::isinstance<py::array_t<T>>(flat) && (flat.flags() & py::array::c_style) &&
        (flat.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_)) {
        return py::reinterpret_borrow<py::array_t<T>>(flat);
    }
    py::array_t<T> values(length);
    numpy_copyto(values, flat, py::arg("casting") = "unsafe");
    return values;
}

// A constant argument's one value as the library reads it, for a grid form
// that takes it by value (0 for any other argument, which makes no grid).
template <typename T>
T constant_value(const Arguments& a, std::size_t i) {
    if (!a.present(i) || a.given[i].size() != 1) return T(0);
    return axis_values<T>(a, i).data()[0];
}

// The coordinates of a grid as the grid forms take them: (x, nx, y, ny, ...).
template <typename T>
struct GridAxes {
    std::vector<py::array_t<T>> values;

    std::size_t length(std::size_t i) const { return static_cast<std::size_t>(values[i].shape(0)); }

    template <std::size_t... I>
    auto arguments(std::index_sequence<I...>) const {
        return std::tuple_cat(std::make_tuple(values[I].data(), length(I))...);
    }
};

template <typename T>
GridAxes<T> grid_axes(const Arguments& a, std::size_t coordinates) {
    GridAxes<T> g;
    for (std::size_t i = 0; i < coordinates; ++i) g.values.push_back(axis_values<T>(a, i));
    return g;
}

// Copies results computed in the grid's own layout into the outputs.
void transpose_into(Outputs& o, const OpenGrid& grid, const std::vector<py::array>& computed);

}  // namespace shadeops_python
