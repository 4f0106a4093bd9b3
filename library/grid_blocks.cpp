// The grid forms as blocks of the batch functions: the samples in the
// output's order, a block of them at a time, their positions expanded on the
// stack. The grid kernels fall back on these where they have no vector path,
// or where the x axis crosses a cell too often for lattice work to be
// shared.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "batch.h"
#include "grid_blocks.h"

namespace grid {
namespace blocks {
namespace {

constexpr std::size_t kBlock = 256;
// A multiple of every path's group of vectors (four vectors of 32-bit lanes
// on AVX2).
constexpr std::size_t kWholeRow = 64;

// v at to[0..n), in whole chunks of kChunk: the stores run past n, into
// room the caller leaves, so that a short row costs a store or two and no
// loop of unknown length.
constexpr std::size_t kChunk = 8;
template <class T>
inline void spread(T* to, std::size_t n, T v) {
    for (std::size_t i = 0; i < n; i += kChunk) {
        for (std::size_t k = 0; k < kChunk; ++k) to[i + k] = v;
    }
}

// Calls block(xs, n, others, first) for every run of n <= kBlock samples
// from sample first on, xs their x coordinates and others[a] their
// coordinates on axis a + 1. Rows of whole groups of vectors are blocks of
// their own, their x coordinates the axis itself and the others filled only
// when they change; shorter rows share blocks, so that the batch functions
// see whole vectors, and read their x coordinates from the row repeated
// once (or, for rows of a block or more, copied in).
template <class T, int Axes, class Block>
void each_block(const T* x, std::size_t nx, const T* const (&rest)[Axes], const std::size_t (&lengths)[Axes],
                Block block) {
    T others[Axes][kBlock + kChunk];
    const T* columns[Axes];
    for (int a = 0; a < Axes; ++a) columns[a] = others[a];
    std::size_t index[Axes] = {};
    std::size_t rows = 1;
    for (std::size_t length : lengths) rows *= length;
    if (nx % kWholeRow == 0) {
        const std::size_t m = std::min(nx, kBlock);
        std::size_t filled_from[Axes];
        for (int a = 0; a < Axes; ++a) filled_from[a] = SIZE_MAX;
        for (std::size_t r = 0; r < rows; ++r) {
            for (int a = 0; a < Axes; ++a) {
                if (filled_from[a] != index[a]) std::fill_n(others[a], m, rest[a][filled_from[a] = index[a]]);
            }
            for (std::size_t i = 0; i < nx; i += kBlock) block(x + i, std::min(kBlock, nx - i), columns, r * nx + i);
            for (int a = 0; a < Axes && ++index[a] == lengths[a]; ++a) index[a] = 0;
        }
        return;
    }
    // Short rows: the block's x coordinates start at its first sample's
    // place in the row repeated.
    T xs[2 * kBlock];
    const bool repeated = nx < kBlock;
    if (repeated) {
        for (std::size_t e = 0; e < kBlock + nx; ++e) xs[e] = x[e % nx];
    }
    std::size_t filled = 0, first = 0;
    const auto send = [&] {
        block(repeated ? xs + first % nx : xs, filled, columns, first);
        first += filled;
        filled = 0;
    };
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < nx;) {
            const std::size_t m = std::min(nx - i, kBlock - filled);
            if (!repeated) std::copy(x + i, x + i + m, xs + filled);
            for (int a = 0; a < Axes; ++a) spread(others[a] + filled, m, rest[a][index[a]]);
            filled += m;
            i += m;
            if (filled == kBlock) send();
        }
        for (int a = 0; a < Axes && ++index[a] == lengths[a]; ++a) index[a] = 0;
    }
    if (filled != 0) send();
}

}  // namespace

void noise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    each_block<float, 1>(x, nx, {y}, {ny}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::noise2(xs, c[0], out + o, n);
    });
}
void noise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            float* out) {
    each_block<float, 2>(x, nx, {y, z}, {ny, nz}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::noise3(xs, c[0], c[1], out + o, n);
    });
}
void noise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            const float* w, std::size_t nw, float* out) {
    each_block<float, 3>(x, nx, {y, z, w}, {ny, nz, nw}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::noise4(xs, c[0], c[1], c[2], out + o, n);
    });
}

void pnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, int px, int py, float* out) {
    each_block<float, 1>(x, nx, {y}, {ny}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::pnoise2(xs, c[0], px, py, out + o, n);
    });
}
void pnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             int px, int py, int pz, float* out) {
    each_block<float, 2>(x, nx, {y, z}, {ny, nz}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::pnoise3(xs, c[0], c[1], px, py, pz, out + o, n);
    });
}
void pnoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, int px, int py, int pz, int pw, float* out) {
    each_block<float, 3>(x, nx, {y, z, w}, {ny, nz, nw}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::pnoise4(xs, c[0], c[1], c[2], px, py, pz, pw, out + o, n);
    });
}

void snoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    each_block<float, 1>(x, nx, {y}, {ny}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::snoise2(xs, c[0], out + o, n);
    });
}
void snoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             float* out) {
    each_block<float, 2>(x, nx, {y, z}, {ny, nz}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::snoise3(xs, c[0], c[1], out + o, n);
    });
}
void snoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, float* out) {
    each_block<float, 3>(x, nx, {y, z, w}, {ny, nz, nw}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::snoise4(xs, c[0], c[1], c[2], out + o, n);
    });
}

// The angle is a block of copies like the constant coordinates, its sine
// and cosine taken once per block.
void srdnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float angle, float* out, float* dx,
               float* dy) {
    each_block<float, 2>(x, nx, {y, &angle}, {ny, 1}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::srdnoise2(xs, c[0], c[1], out + o, dx ? dx + o : nullptr, dy ? dy + o : nullptr, n, true);
    });
}
void srdnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
               float angle, float* out, float* dx, float* dy, float* dz) {
    each_block<float, 3>(x, nx, {y, z, &angle}, {ny, nz, 1}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::srdnoise3(xs, c[0], c[1], c[2], out + o, dx ? dx + o : nullptr, dy ? dy + o : nullptr,
                         dz ? dz + o : nullptr, n, true);
    });
}

}  // namespace blocks
}  // namespace grid
