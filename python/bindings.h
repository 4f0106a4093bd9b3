// The module's functions, by family; each file defines its own.
#pragma once

#include <pybind11/pybind11.h>

namespace shadeops_python {

void def_noises(pybind11::module_& m);
void def_rows(pybind11::module_& m);
void def_fractal(pybind11::module_& m);

}  // namespace shadeops_python
