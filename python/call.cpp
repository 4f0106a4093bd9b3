/*
 * Turns a refused status or a bad period argument into a Python exception. periods reads one
 * Python object into a checked int per axis, and passes values below 1 to check_status so that
 * they fail in the library's words, while wrong types, wrong lengths and values too large get
 * sentences made here.
 */
#include "call.h"

#include <climits>

#include "shadeops/shadeops.h"

namespace shadeops_python {

void check_status(const char* fn, int status, const std::string& detail) {
    if (status == SHADEOPS_OK) return;
    throw py::value_error(std::string(fn) + ": " + shadeops_status_string(status) + detail);
}

template <std::size_t N>
std::array<int, N> periods(const char* fn, const py::object& period) {
    std::array<py::object, N> items;
    // A tuple or list alone gives one value per axis; any other object stands for all axes and
    // must then pass the index test below.
    const bool sequence = py::isinstance<py::tuple>(period) || py::isinstance<py::list>(period);
    if (sequence) {
        const py::sequence seq = period;
        if (seq.size() != N) {
            throw py::value_error(std::string(fn) + ": period needs " + std::to_string(N) +
                                  (N == 1 ? " entry," : " entries, one per axis,") + " not " +
                                  std::to_string(seq.size()));
        }
        for (std::size_t i = 0; i < N; ++i) items[i] = seq[i];
    } else {
        items.fill(period);
    }
    std::array<int, N> result{};
    for (std::size_t i = 0; i < N; ++i) {
        if (!PyIndex_Check(items[i].ptr())) {
            throw py::type_error(std::string(fn) + ": period must be an int or a tuple of " + std::to_string(N) +
                                 " ints, not " + type_name(items[i]));
        }
        // PyNumber_Index returns a new reference, which is stolen here so that it is released
        // once; null means a Python error is already set.
        const py::int_ value = py::reinterpret_steal<py::int_>(PyNumber_Index(items[i].ptr()));
        if (!value) throw py::error_already_set();
        int overflow = 0;
        const long long p = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        // -1 is both a possible value and the mark of failure, so only a pending Python error
        // tells them apart.
        if (overflow == 0 && p == -1 && PyErr_Occurred()) throw py::error_already_set();
        const std::string which = std::string(": the period of ") + kAxes[i] + " is " + std::string(py::repr(value));
        // On overflow p is -1 whatever the sign, so overflow is tested first: 2**70 gives overflow
        // 1 and must reach the next test, not this one.
        if (overflow < 0 || (overflow == 0 && p < 1)) check_status(fn, SHADEOPS_BAD_PERIOD, which);
        if (overflow > 0 || p > INT_MAX) {
            throw py::value_error(std::string(fn) + which + ", above the largest period, " + std::to_string(INT_MAX));
        }
        result[i] = static_cast<int>(p);
    }
    return result;
}

// The template's body is in this file alone, so other files can link only to the sizes
// instantiated here.
template std::array<int, 1> periods<1>(const char*, const py::object&);
template std::array<int, 2> periods<2>(const char*, const py::object&);
template std::array<int, 3> periods<3>(const char*, const py::object&);
template std::array<int, 4> periods<4>(const char*, const py::object&);

}  // namespace shadeops_python
