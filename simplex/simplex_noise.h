// Simplex noise in one to four dimensions: a signed value around 0, summed
// from the radially limited gradient contributions of the corners of the
// simplex (segment, triangle, tetrahedron, 4-simplex) that holds the point.
#pragma once

#include "simplex/simplex_corners.h"

namespace simplex {

float snoise1(float x);
inline float snoise2(float x, float y) { return corners::noise<2>({x, y}); }
inline float snoise3(float x, float y, float z) { return corners::noise<3>({x, y, z}); }
inline float snoise4(float x, float y, float z, float w) { return corners::noise<4>({x, y, z, w}); }
// NaN in any coordinate gives NaN. An infinite coordinate gives 0: in one
// dimension it lies on a lattice point, in more its offset is infinite at
// every corner, so every corner falls off. Every other input gives a finite
// value.

}  // namespace simplex
