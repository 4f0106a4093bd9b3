// How often a grid's x axis changes cell, for the grid kernels' choice of
// sharing lattice work or not, for each target that foreach_target.h
// compiles. The choice moves no result bit (both ways give the batch
// functions' bits), so the cells are counted with the plain floor, a vector
// at a time, which differs from the lattice floor only on negative integers.
//
// Included once per target (the include guard toggles with the target).
#if defined(SHADEOPS_LIBRARY_GRID_RUNS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SHADEOPS_LIBRARY_GRID_RUNS_INL_H_
#undef SHADEOPS_LIBRARY_GRID_RUNS_INL_H_
#else
#define SHADEOPS_LIBRARY_GRID_RUNS_INL_H_
#endif

#include <cmath>
#include <cstddef>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {

// Whether x[0..nx) falls into at most most runs of samples in one cell;
// counted only as far as the answer is open, so scattered axes stop early.
HWY_INLINE bool CellRunsAtMost(const float* x, std::size_t nx, std::size_t most) {
    const hwy::HWY_NAMESPACE::ScalableTag<float> df;
    const std::size_t lanes = hwy::HWY_NAMESPACE::Lanes(df);
    std::size_t runs = 1, i = 1;
    for (; i + lanes <= nx && runs <= most; i += lanes) {
        const auto here = hwy::HWY_NAMESPACE::Floor(hwy::HWY_NAMESPACE::LoadU(df, x + i));
        const auto before = hwy::HWY_NAMESPACE::Floor(hwy::HWY_NAMESPACE::LoadU(df, x + i - 1));
        runs += hwy::HWY_NAMESPACE::CountTrue(df, hwy::HWY_NAMESPACE::Ne(here, before));
    }
    for (; i < nx && runs <= most; ++i) runs += std::floor(x[i]) != std::floor(x[i - 1]);
    return runs <= most;
}

}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
