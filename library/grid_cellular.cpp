// The grid form of the cellular basis, a row at a time: the samples of a row
// in one cube searched together, the rest one by one from their x placed
// once for every row.
#include "grid_cellular.h"

#include <algorithm>

#include "batch.h"
#include "grid.h"

namespace grid {
namespace {

constexpr std::size_t kBlock = 256;

// Below this many samples in a cube, choosing the points to measure (and
// making a new column for nearly every run, where a row crosses more cubes
// than the columns kept) costs more than it saves.
constexpr std::size_t kShortestRun = 5;

double* at(double* p, std::size_t offset) { return p ? p + offset : nullptr; }
std::uint32_t* at(std::uint32_t* p, std::size_t offset) { return p ? p + offset : nullptr; }

void batch_row(const double* x, std::size_t n, double y, double z, double* f1, double* f2, std::uint32_t* id) {
    if (n == 0) return;
    double ys[kBlock], zs[kBlock];
    std::fill_n(ys, std::min(n, kBlock), y);
    std::fill_n(zs, std::min(n, kBlock), z);
    for (std::size_t first = 0; first < n; first += kBlock) {
        batch::worley(x + first, ys, zs, f1 + first, at(f2, first), at(id, first), std::min(kBlock, n - first));
    }
}

}  // namespace

void WorleyRows::piece(const double* x, std::size_t n) {
    x_ = x;
    n_ = n;
    runs_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        has_cube_[i] = cellular::has_cube(x[i]);
        if (!has_cube_[i]) continue;
        const double scaled = x[i] * cellular::kScale;
        place_[i] = cellular::place_on_axis(scaled, cellular::cube_of(scaled));
    }
    for (std::size_t i = 0; i < n;) {
        if (!has_cube_[i]) {
            ++i;
            continue;
        }
        const cellular::Run run = cellular::run_from(x + i, n - i);
        if (run.n >= kShortestRun) {
            first_[runs_] = i;
            run_[runs_++] = run;
        }
        i += run.n;
    }
}

void WorleyRows::scattered(std::size_t from, std::size_t to, double* f1, double* f2, std::uint32_t* id) {
    while (from < to) {
        std::size_t end = from;
        while (end < to && has_cube_[end]) ++end;
        cellular::nearest_two_scattered(columns_, x_ + from, place_ + from, end - from, f1 + from, at(f2, from),
                                        at(id, from));
        if (end == to) return;
        batch::worley(x_ + end, &columns_.y, &columns_.z, f1 + end, at(f2, end), at(id, end), 1);
        from = end + 1;
    }
}

void WorleyRows::row(double y, double z, double* f1, double* f2, std::uint32_t* id) {
    if (!(cellular::has_cube(y) && cellular::has_cube(z))) {
        batch_row(x_, n_, y, z, f1, f2, id);
        return;
    }
    cellular::start_row(columns_, y, z);
    std::size_t done = 0;
    for (std::size_t r = 0; r < runs_; ++r) {
        const std::size_t i = first_[r];
        scattered(done, i, f1, f2, id);
        cellular::nearest_two_run(columns_, x_ + i, run_[r], f1 + i, at(f2, i), at(id, i));
        done = i + run_[r].n;
    }
    scattered(done, n_, f1, f2, id);
}

// A piece of x at a time, through every row.
void worley(const double* x, std::size_t nx, const double* y, std::size_t ny, const double* z, std::size_t nz,
            double* f1, double* f2, std::uint32_t* id) {
    WorleyRows rows;
    for (std::size_t first = 0; first < nx; first += WorleyRows::kPiece) {
        rows.piece(x + first, std::min(WorleyRows::kPiece, nx - first));
        for (std::size_t k = 0; k < nz; ++k) {
            for (std::size_t j = 0; j < ny; ++j) {
                const std::size_t o = (k * ny + j) * nx + first;
                rows.row(y[j], z[k], f1 + o, at(f2, o), at(id, o));
            }
        }
    }
}

}  // namespace grid
