// The shading-language line that computes what a view shows: the call of the
// row, or of the fractal header's function, with the view's parameters and
// the pixel's coordinates as x and y.
#pragma once

#include <string>

#include "binding.h"
#include "render.h"

namespace web {

// "float v = improvednoise(point(x, y, 0.5));", or for a fractal sum
// "float v = improvednoise_fbm(point(x, y, 0.5), 6, 2, 0.5);" (with
// #include "shadeops_fractal.h" before it).
std::string shader_line(const swatch::Binding& binding, const swatch::RenderSettings& settings);

}  // namespace web
