#include "open_grid.h"

#include <algorithm>

namespace shadeops_python {

namespace {

// The one axis along which an argument varies once broadcast: -1 when it is
// constant, -2 when it varies along more than one.
int varying_axis(const Arguments& a, std::size_t i) {
    const py::array& g = a.given[i];
    const py::ssize_t lead = static_cast<py::ssize_t>(a.shape.size()) - g.ndim();
    int axis = -1;
    for (py::ssize_t d = 0; d < g.ndim(); ++d) {
        if (g.shape(d) == 1) continue;
        if (axis != -1) return -2;
        axis = static_cast<int>(lead + d);
    }
    return axis;
}

}  // namespace

std::optional<OpenGrid> open_grid(const Arguments& a, std::size_t coordinates) {
    if (a.n == 0) return std::nullopt;
    OpenGrid grid;
    std::vector<bool> owned(a.shape.size(), false);
    for (std::size_t i = 0; i < a.given.size(); ++i) {
        if (!a.present(i)) continue;
        const int axis = varying_axis(a, i);
        if (axis == -1) {
            if (i < coordinates) {
                grid.axis.push_back(-1);
                grid.length.push_back(1);
            }
            continue;
        }
        // A second coordinate along the same axis, or any other argument that
        // varies, makes no grid.
        if (axis == -2 || i >= coordinates || owned[static_cast<std::size_t>(axis)]) return std::nullopt;
        owned[static_cast<std::size_t>(axis)] = true;
        grid.axis.push_back(axis);
        grid.length.push_back(static_cast<std::size_t>(a.shape[static_cast<std::size_t>(axis)]));
    }
    // x on the last varying axis, then y before it, and so on.
    int previous = static_cast<int>(a.shape.size());
    for (int axis : grid.axis) {
        if (axis == -1) continue;
        if (axis > previous) grid.in_order = false;
        previous = axis;
    }
    return grid;
}

void transpose_into(Outputs& o, const OpenGrid& grid, const std::vector<py::array>& computed) {
    // The computed arrays' axes are the coordinates' in reverse, x last, then
    // the channels. Ordered as the coordinates' broadcast axes and reshaped
    // (which only inserts and drops axes of length 1), they read as the
    // outputs do.
    const std::size_t k = grid.axis.size();
    std::vector<std::size_t> by_axis;
    for (std::size_t i = 0; i < k; ++i) by_axis.push_back(i);
    std::stable_sort(by_axis.begin(), by_axis.end(),
                     [&](std::size_t p, std::size_t q) { return grid.axis[p] < grid.axis[q]; });
    for (std::size_t r = 0; r < computed.size(); ++r) {
        py::list order;
        for (std::size_t i : by_axis) order.append(k - 1 - i);
        if (o.results()[r].channels) order.append(k);
        const py::object view =
            computed[r].attr("transpose")(py::tuple(order)).attr("reshape")(py::tuple(o.array(r).attr("shape")));
        numpy_copyto(o.array(r), view);
    }
}

}  // namespace shadeops_python
