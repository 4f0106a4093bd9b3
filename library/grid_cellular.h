// The rows of a cellular grid: kept across rows, so that rows through the
// same cubes share those cubes' feature points. A grid's rows share their x
// axis, so its runs of samples in one cube are found once for a piece of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cellular/row_search.h"

namespace grid {

class WorleyRows {
public:
    // The most x samples of one piece.
    static constexpr std::size_t kPiece = 256;

    // Finds the runs of x[0..n), n at most kPiece, for the rows that follow.
    void piece(const double* x, std::size_t n);

    // batch::worley at (x[i], y, z) for the piece's samples; f2 and id may
    // be null.
    void row(double y, double z, double* f1, double* f2, std::uint32_t* id);

private:
    // The samples from..to of the piece that lie in no run, in the row last
    // started.
    void scattered(std::size_t from, std::size_t to, double* f1, double* f2, std::uint32_t* id);

    cellular::Columns columns_;
    const double* x_ = nullptr;
    std::size_t n_ = 0;
    // The runs searched together: their first samples and their extents.
    std::size_t runs_ = 0;
    std::size_t first_[kPiece];
    cellular::Run run_[kPiece];
    // Each x of the piece placed on its axis, where it has a cube.
    bool has_cube_[kPiece];
    cellular::AxisPlace place_[kPiece];
};

}  // namespace grid
