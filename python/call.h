// One library call from Python: the grid form where the arguments make an
// open grid and the function has one, the position-array form otherwise,
// without the interpreter's lock; a refusal raises ValueError in the
// library's own words.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "arguments.h"
#include "open_grid.h"
#include "outputs.h"

namespace shadeops_python {

constexpr std::array<const char*, 4> kAxes = {"x", "y", "z", "w"};

template <std::size_t>
using Object = py::object;

// Whether a function has a grid form: a null one stands for none.
template <typename GridFn>
constexpr bool has_grid = !std::is_same_v<GridFn, std::nullptr_t>;

// ValueError naming the function, the library's sentence for the status,
// then the detail.
void check_status(const char* fn, int status, const std::string& detail = "");

// What a refusal adds after the library's words, made only on a refusal.
inline std::string no_detail() { return ""; }

template <typename Call, typename Detail = std::string (*)()>
void compute(const char* fn, Call call, Detail detail = no_detail) {
    int status;
    {
        py::gil_scoped_release unlocked;
        status = call();
    }
    if (status != 0) check_status(fn, status, detail());
}

// A grid call takes one output pointer per result. It writes straight into
// the outputs when the grid's layout is theirs, otherwise into arrays of the
// grid's layout, then copied across.
template <typename Call, typename Detail>
void compute_grid(const char* fn, Outputs& o, const OpenGrid& grid, Call call, Detail detail) {
    const std::size_t count = o.results().size();
    std::vector<void*> pointers(count);
    if (grid.in_order) {
        for (std::size_t k = 0; k < count; ++k) pointers[k] = o.array(k).mutable_data();
        compute(fn, [&] { return call(pointers); }, detail);
        return;
    }
    std::vector<py::ssize_t> shape;
    for (std::size_t i = grid.length.size(); i-- > 0;) shape.push_back(static_cast<py::ssize_t>(grid.length[i]));
    std::vector<py::array> computed;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<py::ssize_t> s = shape;
        if (o.results()[k].channels) s.push_back(o.results()[k].channels);
        computed.emplace_back(o.results()[k].dtype, s);
        pointers[k] = computed.back().mutable_data();
    }
    compute(fn, [&] { return call(pointers); }, detail);
    transpose_into(o, grid, computed);
}

// Runs dense_call(Dense<T>) or, with a grid form and an open grid of the
// first `coordinates` arguments, grid_call(GridAxes<T>, output pointers).
// An output that is also an input needs the dense form, which may compute
// in place.
template <typename T, bool has_grid, typename DenseCall, typename GridCall, typename Detail = std::string (*)()>
void run(const Arguments& a, Outputs& o, std::size_t coordinates, DenseCall dense_call, GridCall grid_call,
         Detail detail = no_detail) {
    if constexpr (has_grid) {
        if (!o.in_place()) {
            if (const std::optional<OpenGrid> grid = open_grid(a, coordinates)) {
                const GridAxes<T> axes = grid_axes<T>(a, coordinates);
                compute_grid(a.fn, o, *grid, [&](const std::vector<void*>& p) { return grid_call(axes, p); },
                             detail);
                return;
            }
        }
    }
    const Dense<T> d = dense<T>(a);
    compute(a.fn, [&] { return dense_call(d); }, detail);
}

// One period per axis: an int for every axis, or a sequence of one int each,
// each 1 to INT_MAX.
template <std::size_t N>
std::array<int, N> periods(const char* fn, const py::object& period);

}  // namespace shadeops_python
