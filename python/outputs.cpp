/*
 * Decides where a call's results are written and how they are handed back. Construction either
 * allocates one fresh array per result or puts the arrays of out= through every check, throwing
 * before any element is written. Accepted arrays are kept in result order, so index k means the
 * same result in names, checks and pointers. returned() is for after the computation and gives
 * back those arrays, or numpy scalars for fresh 0-d results.
 */
#include "outputs.h"

#include <cstdint>
#include <string>
#include <utility>

namespace shadeops_python {

py::dtype single() { return py::dtype::of<float>(); }

namespace {

// The bytes an array's elements span, [first, second); empty for no elements.
std::pair<std::uintptr_t, std::uintptr_t> span(const py::array& a) {
    // The address of element 0, which is not the lowest when a stride is negative: five singles
    // reversed have stride -4 and reach -16, so the span runs from start - 16 to start + 4, 20
    // bytes.
    const auto start = reinterpret_cast<std::uintptr_t>(a.data());
    // A zero-length axis would make the reach below minus one stride, so empty arrays leave early.
    if (a.size() == 0) return {start, start};
    std::uintptr_t low = start, high = start + static_cast<std::uintptr_t>(a.itemsize());
    for (py::ssize_t d = 0; d < a.ndim(); ++d) {
        const py::ssize_t reach = (a.shape(d) - 1) * a.strides(d);
        if (reach < 0) low -= static_cast<std::uintptr_t>(-reach);
        else high += static_cast<std::uintptr_t>(reach);
    }
    return {low, high};
}

// Whether two arrays' spans meet: conservative for interleaved strides.
bool overlap(const py::array& a, const py::array& b) {
    const auto sa = span(a), sb = span(b);
    // Spans that only touch do not meet, and an empty one meets nothing. Over eight singles,
    // a[::2] spans bytes 0 to 28 and a[1::2] bytes 4 to 32, so they count as overlapping though
    // they share no element.
    return sa.first < sa.second && sb.first < sb.second && sa.first < sb.second && sb.first < sa.second;
}

std::vector<py::ssize_t> shape_with(const std::vector<py::ssize_t>& shape, const Result& r) {
    std::vector<py::ssize_t> s = shape;
    if (r.channels) s.push_back(r.channels);
    return s;
}

}  // namespace

Outputs::Outputs(const Arguments& a, const std::vector<bool>& as_is, std::vector<Result> results,
                 const py::object& out)
    : results_(std::move(results)), given_(!out.is_none()), scalar_(a.scalar) {
    const std::string fn = a.fn;
    if (!given_) {
        for (const Result& r : results_) arrays_.emplace_back(r.dtype, shape_with(a.shape, r));
        return;
    }
    const bool tuple = results_.size() > 1;
    std::vector<py::object> items;
    std::string all_names;
    for (const Result& r : results_) all_names += (all_names.empty() ? "" : ", ") + std::string(r.name);
    // A single result takes the bare array; a tuple of one fails the array test below.
    if (!tuple) {
        items.push_back(out);
    } else if (!py::isinstance<py::tuple>(out)) {
        throw py::type_error(fn + ": out must be a tuple of " + std::to_string(results_.size()) + " arrays (" +
                             all_names + "), not " + type_name(out));
    } else {
        const py::tuple t = out;
        if (t.size() != results_.size()) {
            throw py::value_error(fn + ": out must hold " + std::to_string(results_.size()) + " arrays (" +
                                  all_names + "), not " + std::to_string(t.size()));
        }
        for (const py::handle item : t) items.push_back(py::reinterpret_borrow<py::object>(item));
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string what =
            tuple ? "out[" + std::to_string(k) + "] (" + results_[k].name + ")" : std::string("out");
        const std::string where = fn + ": " + what;
        if (!py::isinstance<py::array>(items[k])) {
            throw py::type_error(where + " must be a numpy array, not " + type_name(items[k]));
        }
        const py::array o = py::reinterpret_borrow<py::array>(items[k]);
        // The dtype must match exactly, because data() merely casts the raw pointer to the element
        // type.
        if (!o.dtype().equal(results_[k].dtype)) {
            throw py::type_error(where + " must be " + std::string(py::str(py::handle(results_[k].dtype))) +
                                 ", not " + std::string(py::str(o.dtype())));
        }
        const std::vector<py::ssize_t> wanted = shape_with(a.shape, results_[k]);
        if (shape_of(o) != wanted) {
            throw py::value_error(where + " has shape " + shape_text(shape_of(o)) + ", but " +
                                  (results_[k].channels ? "the result has shape " + shape_text(wanted)
                                                        : "the arguments broadcast to " + shape_text(wanted)));
        }
        // The library gets a bare pointer without strides, so the elements must lie one after
        // another.
        if (!(o.flags() & py::array::c_style)) throw py::value_error(where + " is not C-contiguous");
        if (!(o.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_)) throw py::value_error(where + " is not aligned");
        if (!o.writeable()) throw py::value_error(where + " is read-only");
        for (std::size_t i = 0; i < a.given.size(); ++i) {
            if (!a.present(i)) continue;
            const py::array& in = a.given[i];
            // The same start with another shape is refused: a (5,) input broadcast to a (4, 5)
            // output could be overwritten while its values are still to be read.
            const bool very_same = as_is[i] && in.data() == o.data() && in.dtype().equal(o.dtype()) &&
                                   shape_of(in) == shape_of(o);
            if (very_same) {
                in_place_ = true;
            } else if (overlap(o, in)) {
                throw py::value_error(where + " shares memory with " + a.names[i] +
                                      "; an output may only be the very same array as an input");
            }
        }
        for (std::size_t j = 0; j < k; ++j) {
            // The pointer test catches one empty array passed twice, which overlap never reports.
            if (o.ptr() == arrays_[j].ptr() || overlap(o, arrays_[j])) {
                throw py::value_error(fn + ": out[" + std::to_string(j) + "] (" + results_[j].name + ") and " + what +
                                      " share memory");
            }
        }
        arrays_.push_back(o);
    }
}

py::object Outputs::returned() const {
    py::list parts;
    for (const py::array& o : arrays_) {
        // Indexing with () turns a 0-d array into a scalar; a fresh (3,) array, from scalar
        // arguments with three channels, stays an array.
        parts.append(!given_ && scalar_ ? o.attr("__getitem__")(py::tuple()) : py::object(o));
    }
    if (results_.size() == 1) return parts[0];
    return py::tuple(parts);
}

}  // namespace shadeops_python
