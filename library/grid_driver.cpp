// The grid forms as rows of the batch functions: along a row x varies and
// the other axes are constant, so a row is the x axis itself beside blocks
// of the row's constant coordinates.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "batch.h"
#include "grid.h"

namespace grid {
namespace {

// The longest run of samples handed to one batch call. It also sizes the stack array in
// each_block, which takes Axes * kBlock elements: 3 * 256 floats, or 3072 bytes, for a noise of
// four axes.
constexpr std::size_t kBlock = 256;

// Calls row(x0, n, constants, offset) for every block of at most kBlock
// samples of every row, where constants[a] holds n copies of the row's
// coordinate on axis a + 1 and offset is the block's first output element.
template <class T, int Axes, class Row>
void each_block(const T* x, std::size_t nx, const T* const (&rest)[Axes], const std::size_t (&lengths)[Axes],
                Row row) {
    // Overwritten at the start of every row and shared by that row's blocks, so the pointers given
    // to the callback hold the row's coordinates only until the next row begins.
    T constants[Axes][kBlock];
    std::size_t index[Axes] = {};
    std::size_t rows = 1;
    // An axis of length zero makes the product zero, so no row is walked and no coordinate read.
    // With nx zero the rows are walked, but the block loop makes no call.
    for (std::size_t length : lengths) rows *= length;
    for (std::size_t r = 0; r < rows; ++r) {
        // No block is longer than the smaller of nx and kBlock, so one fill serves the whole row:
        // 10 copies when nx is 10, 256 when nx is 600.
        for (int a = 0; a < Axes; ++a) std::fill_n(constants[a], std::min(nx, kBlock), rest[a][index[a]]);
        const T* block[Axes];
        for (int a = 0; a < Axes; ++a) block[a] = constants[a];
        // Blocks start again with each row, so none spans two rows with different constants. With
        // nx = 600 a row is cut into 256, 256 and 88 samples, and row 2 writes from elements 1200,
        // 1456 and 1712.
        for (std::size_t i = 0; i < nx; i += kBlock) row(x + i, std::min(kBlock, nx - i), block, r * nx + i);
        // Counts like an odometer, the first axis of rest fastest: an index that reaches its
        // length returns to 0 and carries into the next axis, otherwise the loop stops. Lengths
        // {2, 3} give (0,0), (1,0), (0,1), (1,1), (0,2), (1,2), so sample (i, j, k) lands at (k *
        // ny + j) * nx + i.
        for (int a = 0; a < Axes && ++index[a] == lengths[a]; ++a) index[a] = 0;
    }
}

}  // namespace

void noise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    // The braced arrays are temporaries that last until each_block returns, and the lambda is
    // called only within it.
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
    // The periods reach every block unchanged, and xs points at the caller's own coordinates, not
    // at ones relative to the block, so cutting a row does not shift the pattern.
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

void worley(const double* x, std::size_t nx, const double* y, std::size_t ny, const double* z, std::size_t nz,
            double* f1, double* f2, std::uint32_t* id) {
    each_block<double, 2>(x, nx, {y, z}, {ny, nz}, [&](const double* xs, std::size_t n, const double* const* c, std::size_t o) {
        // A null f2 or id must stay null in every block; adding the offset first would turn it
        // into a pointer that no longer tests as null.
        batch::worley(xs, c[0], c[1], f1 + o, f2 ? f2 + o : nullptr, id ? id + o : nullptr, n);
    });
}

// The angle is a block of copies like the constant coordinates.
void srdnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float angle, float* out, float* dx,
               float* dy) {
    // An axis of length 1 leaves the row count at ny, and its index wraps to 0 after each step, so
    // only the parameter itself is read through &angle.
    each_block<float, 2>(x, nx, {y, &angle}, {ny, 1}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::srdnoise2(xs, c[0], c[1], out + o, dx ? dx + o : nullptr, dy ? dy + o : nullptr, n);
    });
}
void srdnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
               float angle, float* out, float* dx, float* dy, float* dz) {
    each_block<float, 3>(x, nx, {y, z, &angle}, {ny, nz, 1}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::srdnoise3(xs, c[0], c[1], c[2], out + o, dx ? dx + o : nullptr, dy ? dy + o : nullptr,
                         dz ? dz + o : nullptr, n);
    });
}

}  // namespace grid
