// The cellular rows over arrays: the batch cellular basis of each block of
// positions, widened from singles, its results narrowed to singles as the
// entry points narrow them.
#include <algorithm>
#include <cmath>

#include "batch.h"
#include "shadeops/shadeops.h"
#include "status.h"

namespace {

constexpr std::size_t kBlock = 256;

// The entry points' search places an axis that has no cube, an infinite one
// among them, at 0; the batch basis calls any position that is not finite
// NaN, so an infinite coordinate is handed to it as that 0.
double widened(float c) { return std::isinf(c) ? 0.0 : c; }

void cellular_rows(const float* const (&axis)[3], float* f1, float* f2, float* id, std::size_t n) {
    for (std::size_t first = 0; first < n; first += kBlock) {
        const std::size_t m = std::min(kBlock, n - first);
        double position[3][kBlock];
        for (int a = 0; a < 3; ++a) {
            for (std::size_t i = 0; i < m; ++i) position[a][i] = widened(axis[a][first + i]);
        }
        double d1[kBlock], d2[kBlock];
        std::uint32_t ids[kBlock];
        batch::worley(position[0], position[1], position[2], d1, f2 ? d2 : nullptr, id ? ids : nullptr, m);
        for (std::size_t i = 0; i < m; ++i) f1[first + i] = static_cast<float>(d1[i]);
        if (f2) {
            for (std::size_t i = 0; i < m; ++i) f2[first + i] = static_cast<float>(d2[i]);
        }
        if (id) {
            for (std::size_t i = 0; i < m; ++i) id[first + i] = static_cast<float>(ids[i]);
        }
    }
}

}  // namespace

extern "C" int shadeops_cellularnoise(const float* x, const float* y, const float* z, float* f1, float* f2,
                                      float* id, size_t n) {
    return status::run(n, status::given(x, y, z, f1), [&] { cellular_rows({x, y, z}, f1, f2, id, n); });
}
