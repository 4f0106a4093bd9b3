// The rows of a cellular grid: kept across rows, so that rows through the
// same cubes share those cubes' feature points.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cellular/row_search.h"

namespace grid {

class WorleyRows {
public:
    // batch::worley at (x[i], y, z), i < nx; f2 and id may be null.
    void row(const double* x, std::size_t nx, double y, double z, double* f1, double* f2, std::uint32_t* id);

private:
    cellular::Columns columns_;
};

}  // namespace grid
