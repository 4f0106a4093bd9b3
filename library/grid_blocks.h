// The grid forms as blocks of the batch functions (grid_blocks.cpp), with the
// arguments of grid.h.
#pragma once

#include <cstddef>

namespace grid {
namespace blocks {

#include "grid_forms.inc"  // IWYU pragma: export

}  // namespace blocks
}  // namespace grid
