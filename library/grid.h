// The grid forms behind the C interface, arguments already checked: the
// noises over the outer product of per-axis arrays, row-major with x fastest,
// every sample bit for bit the batch function's result at its position. The
// fractal sums and the rows' forms call these for their octave and channel
// grids (an octave's or a channel's axes are again per-axis arrays).
#pragma once

#include <cstddef>
#include <cstdint>

namespace grid {

#include "grid_forms.inc"  // IWYU pragma: export

// f2 and id may be null.
void worley(const double* x, std::size_t nx, const double* y, std::size_t ny, const double* z, std::size_t nz,
            double* f1, double* f2, std::uint32_t* id);

}  // namespace grid
