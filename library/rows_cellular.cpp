// The cellular rows over arrays and grids: the batch cellular basis of each
// block of positions, widened from singles, its results narrowed to singles
// as the entry points narrow them.
#include <algorithm>
#include <cmath>

#include "batch.h"
#include "grid_cellular.h"
#include "shadeops/shadeops.h"
#include "status.h"

namespace {

constexpr std::size_t kBlock = 256;

// The entry points' search places an axis that has no cube, an infinite one
// among them, at 0; the batch basis calls any position that is not finite
// NaN, so an infinite coordinate is handed to it as that 0.
double widened(float c) { return std::isinf(c) ? 0.0 : c; }

void widen(const float* c, std::size_t n, double* to) {
    for (std::size_t i = 0; i < n; ++i) to[i] = widened(c[i]);
}

// The results of a block, computed by basis(f1, f2 or null, id or null),
// narrowed into f1, f2 and id.
template <class Basis>
void narrowed(std::size_t m, float* f1, float* f2, float* id, Basis basis) {
    double d1[kBlock], d2[kBlock];
    std::uint32_t ids[kBlock];
    basis(d1, f2 ? d2 : nullptr, id ? ids : nullptr);
    for (std::size_t i = 0; i < m; ++i) f1[i] = static_cast<float>(d1[i]);
    if (f2) {
        for (std::size_t i = 0; i < m; ++i) f2[i] = static_cast<float>(d2[i]);
    }
    if (id) {
        for (std::size_t i = 0; i < m; ++i) id[i] = static_cast<float>(ids[i]);
    }
}

float* at(float* p, std::size_t offset) { return p ? p + offset : nullptr; }

void cellular_rows(const float* const (&axis)[3], float* f1, float* f2, float* id, std::size_t n) {
    for (std::size_t first = 0; first < n; first += kBlock) {
        const std::size_t m = std::min(kBlock, n - first);
        double p[3][kBlock];
        for (int a = 0; a < 3; ++a) widen(axis[a] + first, m, p[a]);
        narrowed(m, f1 + first, at(f2, first), at(id, first),
                 [&](double* d1, double* d2, std::uint32_t* ids) { batch::worley(p[0], p[1], p[2], d1, d2, ids, m); });
    }
}

// A block of x at a time, widened once, through every row, the rows sharing
// their cubes' points.
void cellular_grid(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
                   float* f1, float* f2, float* id) {
    static_assert(kBlock <= grid::WorleyRows::kPiece, "a block is one piece of the rows");
    grid::WorleyRows rows;
    for (std::size_t first = 0; first < nx; first += kBlock) {
        const std::size_t m = std::min(kBlock, nx - first);
        double xs[kBlock];
        widen(x + first, m, xs);
        rows.piece(xs, m);
        for (std::size_t k = 0; k < nz; ++k) {
            for (std::size_t j = 0; j < ny; ++j) {
                const std::size_t o = (k * ny + j) * nx + first;
                narrowed(m, f1 + o, at(f2, o), at(id, o), [&](double* d1, double* d2, std::uint32_t* ids) {
                    rows.row(widened(y[j]), widened(z[k]), d1, d2, ids);
                });
            }
        }
    }
}

}  // namespace

extern "C" {

int shadeops_cellularnoise(const float* x, const float* y, const float* z, float* f1, float* f2, float* id,
                           size_t n) {
    return status::run(n, status::given(x, y, z, f1), [&] { cellular_rows({x, y, z}, f1, f2, id, n); });
}

int shadeops_cellularnoise_grid(const float* x, size_t nx, const float* y, size_t ny, const float* z, size_t nz,
                                float* f1, float* f2, float* id) {
    return status::run_grid({nx, ny, nz}, status::given(x, y, z, f1), SHADEOPS_OK,
                            [&] { cellular_grid(x, nx, y, ny, z, nz, f1, f2, id); });
}

}  // extern "C"
