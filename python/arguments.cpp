/*
 * Prepares the arguments of one Python call. Each given value becomes a numpy array whose element
 * type is checked, then the shapes are merged by numpy's broadcasting rules into one shape,
 * element count and scalar flag. A failure raises a Python TypeError or ValueError that names the
 * function, and the shape and type helpers supply text for such messages.
 */
#include "arguments.h"

#include <algorithm>
#include <utility>

namespace shadeops_python {

// A py::handle starts null and owns no reference, so both must be set, and their objects kept
// alive, before they are called.
py::handle numpy_asarray;
py::handle numpy_copyto;

std::string shape_text(const std::vector<py::ssize_t>& shape) {
    std::string text = "(";
    for (std::size_t d = 0; d < shape.size(); ++d) {
        text += std::to_string(shape[d]);
        // Follows Python's tuple notation: one axis gives "(3,)", two give "(2, 3)" and none gives
        // "()".
        if (shape.size() == 1 || d + 1 < shape.size()) text += ",";
        if (d + 1 < shape.size()) text += " ";
    }
    return text + ")";
}

std::vector<py::ssize_t> shape_of(const py::array& a) {
    return std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim());
}

std::string type_name(const py::handle& value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

namespace {

// numpy keeps Python ints beyond 64 bits as objects; they are numbers all
// the same, converted as float() converts them.
bool only_python_ints(const py::array& a) {
    for (const py::handle item : a.attr("flat")) {
        if (!PyLong_Check(item.ptr())) return false;
    }
    // An empty object array has no item to prove its type, so it is refused and ends in the
    // TypeError.
    return a.size() > 0;
}

// The argument as a numpy array of real numbers, or TypeError naming it.
py::array real_array(const char* fn, const char* name, const py::object& value) {
    py::array a = numpy_asarray(value);
    if (a.dtype().kind() == 'O' && only_python_ints(a)) a = a.attr("astype")("float64");
    const char kind = a.dtype().kind();
    if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') {
        throw py::type_error(std::string(fn) + ": " + name + " must be real numbers, not " +
                             std::string(py::str(a.dtype())) + " values");
    }
    return a;
}

std::vector<py::ssize_t> broadcast_shape(const Arguments& a) {
    py::ssize_t ndim = 0;
    for (const py::array& g : a.given) {
        if (g) ndim = std::max(ndim, g.ndim());
    }
    // Starts with 1 on every axis and aligns shapes at their last axis. For (3, 1) and (4,) the
    // first makes it (3, 1); the second has lead 1, so its 4 replaces the last 1 and the result is
    // (3, 4).
    std::vector<py::ssize_t> shape(static_cast<std::size_t>(ndim), 1);
    for (const py::array& g : a.given) {
        if (!g) continue;
        const py::ssize_t lead = ndim - g.ndim();
        for (py::ssize_t d = 0; d < g.ndim(); ++d) {
            const py::ssize_t extent = g.shape(d);
            py::ssize_t& target = shape[static_cast<std::size_t>(lead + d)];
            // An extent of 0 is no special case: it replaces a 1 but conflicts with a 3.
            if (extent == target || extent == 1) continue;
            if (target == 1) {
                target = extent;
                continue;
            }
            std::vector<std::string> parts;
            for (std::size_t j = 0; j < a.given.size(); ++j) {
                if (a.given[j]) parts.push_back(a.names[j] + std::string(" ") + shape_text(shape_of(a.given[j])));
            }
            std::string message = std::string(a.fn) + ": the shapes ";
            for (std::size_t j = 0; j < parts.size(); ++j) {
                // Joins three parts as "A, B and C" and two as "A and B".
                message += parts[j] + (j + 2 < parts.size() ? ", " : j + 1 < parts.size() ? " and " : "");
            }
            throw py::value_error(message + " do not broadcast together");
        }
    }
    return shape;
}

}  // namespace

Arguments arguments(const char* fn, std::vector<const char*> names, const std::vector<py::object>& values) {
    Arguments a;
    a.fn = fn;
    a.names = std::move(names);
    a.given.assign(values.size(), null_array<py::array>());
    a.read.assign(values.size(), true);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]) a.given[i] = real_array(fn, a.names[i], values[i]);
    }
    a.shape = broadcast_shape(a);
    // n starts at 1, so a call with only 0-d arguments has one element; a zero extent makes it 0.
    for (py::ssize_t extent : a.shape) a.n *= static_cast<std::size_t>(extent);
    // Only 0-d arrays keep scalar true; one argument of shape (1,) clears it, and arguments left
    // out don't count.
    for (const py::array& g : a.given) a.scalar = a.scalar && (!g || g.ndim() == 0);
    return a;
}

}  // namespace shadeops_python
