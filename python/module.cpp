// The Python module shadeops._shadeops: numpy arrays in, numpy arrays out
// (fresh, or the caller's own through out=), every value computed by
// libshadeops. This layer only converts, broadcasts, checks and allocates;
// the library does all the arithmetic, with the interpreter's lock
// released.
#include <pybind11/pybind11.h>

#include "arguments.h"
#include "bindings.h"
#include "docstrings.h"
#include "shadeops/shadeops.h"

namespace py = pybind11;

PYBIND11_MODULE(_shadeops, m) {
    m.doc() = docs::kModule;
    const py::module_ numpy = py::module_::import("numpy");
    shadeops_python::numpy_asarray = py::object(numpy.attr("asarray")).release();
    shadeops_python::numpy_copyto = py::object(numpy.attr("copyto")).release();
    m.attr("__version__") = shadeops_version();
    m.attr("results_version") = shadeops_results_version();
    shadeops_python::def_noises(m);
    shadeops_python::def_rows(m);
    shadeops_python::def_fractal(m);
}
