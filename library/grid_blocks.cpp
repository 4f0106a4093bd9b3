// The grid forms as blocks of the batch functions: the samples in the
// output's order, a block of them at a time, their positions expanded on the
// stack. The grid kernels fall back on these where they have no vector path,
// or where the x axis crosses a cell too often for lattice work to be
// shared.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "batch.h"
#include "grid_blocks.h"

namespace grid {
namespace blocks {
namespace {

// A multiple of every path's group of vectors (four vectors of 32-bit lanes
// on AVX2), and the samples per call of a batch function, a multiple of it.
constexpr std::size_t kWhole = 64;
constexpr std::size_t kBlock = 1024;

// v at to[0..n) exactly, in stores of sixteen, or of four for fewer: where
// n is not a multiple of the store, the last one overlaps the one before.
template <std::size_t K>
inline void put(float* to, float v) {
    for (std::size_t k = 0; k < K; ++k) to[k] = v;
}
template <std::size_t K>
inline void fill_by(float* to, std::size_t n, float v) {
    for (std::size_t i = 0; i + K < n; i += K) put<K>(to + i, v);
    put<K>(to + n - K, v);
}
inline void fill(float* to, std::size_t n, float v) {
    if (n >= 16) return fill_by<16>(to, n, v);
    if (n >= 4) return fill_by<4>(to, n, v);
    for (std::size_t i = 0; i < n; ++i) to[i] = v;
}

// v at to[0..n) in stores of four, the last reaching up to three floats
// past n, for rows filled one after another.
inline void fill_over(float* to, std::size_t n, float v) {
    for (std::size_t i = 0; i < n; i += 4) put<4>(to + i, v);
}

// One of the axes after x as the rows pass, x fastest: its place, the rows
// until the place moves on, and the rows between moves.
struct AxisWalk {
    std::size_t place = 0, left, stride, length;
    // The place of the next row.
    std::size_t next() {
        const std::size_t p = place;
        if (--left == 0) {
            left = stride;
            if (++place == length) place = 0;
        }
        return p;
    }
    // Calls run(first, end, place) for the rows of the next count, in runs
    // of one place.
    template <class Run>
    void rows(std::size_t count, Run run) {
        for (std::size_t r = 0; r < count;) {
            const std::size_t m = std::min(left, count - r);
            run(r, r + m, place);
            r += m;
            if ((left -= m) == 0) {
                left = stride;
                if (++place == length) place = 0;
            }
        }
    }
};

template <int Axes>
void start_walks(const std::size_t (&lengths)[Axes], AxisWalk (&walks)[Axes]) {
    std::size_t stride = 1;
    for (int a = 0; a < Axes; ++a) {
        walks[a].left = walks[a].stride = stride;
        walks[a].length = lengths[a];
        stride *= lengths[a];
    }
}

// Calls block(xs, n, others, first) for every run of n <= kBlock samples
// from sample first on, xs their x coordinates and others[a] their
// coordinates on axis a + 1, so that the batch functions see whole vectors.
// A block's coordinates are written only where they change:
// - rows of whole blocks read x from the axis itself, and the other axes are
//   filled when they move on;
// - shorter rows, where a whole number of them makes whole groups of vectors
//   in a block, take the same places in every block: x is written once for
//   all, and another axis is rewritten only where a block starts elsewhere
//   on it than the block before;
// - the others (rows of 17 samples or more) share blocks as they come, x
//   read from the row repeated once.
template <int Axes, class Block>
void each_block(const float* x, std::size_t nx, const float* const (&rest)[Axes], const std::size_t (&lengths)[Axes],
                Block block) {
    // Room past a block for fill_over.
    float others[Axes][kBlock + 4];
    const float* columns[Axes];
    for (int a = 0; a < Axes; ++a) columns[a] = others[a];
    std::size_t rows = 1;
    for (std::size_t length : lengths) rows *= length;
    AxisWalk walks[Axes];
    start_walks(lengths, walks);
    if (nx % kWhole == 0 && nx >= kBlock) {
        std::size_t held[Axes];
        std::fill_n(held, Axes, SIZE_MAX);
        for (std::size_t r = 0; r < rows; ++r) {
            for (int a = 0; a < Axes; ++a) {
                const std::size_t place = walks[a].next();
                if (held[a] != place) fill(others[a], kBlock, rest[a][held[a] = place]);
            }
            for (std::size_t i = 0; i < nx; i += kBlock) block(x + i, std::min(kBlock, nx - i), columns, r * nx + i);
        }
        return;
    }
    const std::size_t period = nx / std::gcd(nx, kWhole) * kWhole;
    if (period <= kBlock) {
        // A grid of one block needs no places kept for the next.
        const std::size_t rows_per_period = period / nx;
        const std::size_t per_block = std::min(rows, kBlock / period * rows_per_period);
        float xs[kBlock];
        for (std::size_t s = 0; s < per_block; ++s) std::copy(x, x + nx, xs + s * nx);
        // A block's coordinates on an axis follow from where the axis's walk
        // stands at the block's first row. A block that starts where the one
        // before did finds them in place; then a block is a whole number of
        // the axis's periods, and the walk ends where it started.
        std::size_t held[Axes][2];
        for (auto& h : held) h[0] = h[1] = SIZE_MAX;
        for (std::size_t r = 0; r < rows;) {
            const std::size_t m = std::min(per_block, rows - r);
            for (int a = 0; a < Axes; ++a) {
                AxisWalk& walk = walks[a];
                if (held[a][0] == walk.place && held[a][1] == walk.left) continue;
                held[a][0] = walk.place;
                held[a][1] = walk.left;
                const float* c = rest[a];
                float* to = others[a];
                if (a == 0) {
                    // y moves on every row, a run of the axis at a time,
                    // and every row of the block is written in turn.
                    for (std::size_t s = 0; s < m;) {
                        const std::size_t run = std::min(m - s, walk.length - walk.place);
                        const float* from = c + walk.place;
                        if (nx == 1) {
                            std::copy_n(from, run, to + s);
                        } else {
                            for (std::size_t t = 0; t < run; ++t) fill_over(to + (s + t) * nx, nx, from[t]);
                        }
                        s += run;
                        if ((walk.place += run) == walk.length) walk.place = 0;
                    }
                } else {
                    walk.rows(m, [&](std::size_t first, std::size_t end, std::size_t place) {
                        fill(to + first * nx, (end - first) * nx, c[place]);
                    });
                }
            }
            block(xs, m * nx, columns, r * nx);
            r += m;
        }
        return;
    }
    // The block's x coordinates start at its first sample's place in the row
    // repeated.
    float xs[2 * kBlock];
    const bool repeated = nx < kBlock;
    if (repeated) {
        const std::size_t reach = std::min(kBlock, rows * nx) + nx;
        for (std::size_t e = 0; e < reach; ++e) xs[e] = x[e % nx];
    }
    std::size_t filled = 0, first = 0;
    const auto send = [&] {
        block(repeated ? xs + first % nx : xs, filled, columns, first);
        first += filled;
        filled = 0;
    };
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t places[Axes];
        for (int a = 0; a < Axes; ++a) places[a] = walks[a].next();
        for (std::size_t i = 0; i < nx;) {
            const std::size_t m = std::min(nx - i, kBlock - filled);
            if (!repeated) std::copy(x + i, x + i + m, xs + filled);
            for (int a = 0; a < Axes; ++a) fill(others[a] + filled, m, rest[a][places[a]]);
            filled += m;
            i += m;
            if (filled == kBlock) send();
        }
    }
    if (filled != 0) send();
}

}  // namespace

void noise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    each_block<1>(x, nx, {y}, {ny}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::noise2(xs, c[0], out + o, n);
    });
}
void noise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            float* out) {
    each_block<2>(x, nx, {y, z}, {ny, nz}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::noise3(xs, c[0], c[1], out + o, n);
    });
}
void noise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
            const float* w, std::size_t nw, float* out) {
    each_block<3>(x, nx, {y, z, w}, {ny, nz, nw}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::noise4(xs, c[0], c[1], c[2], out + o, n);
    });
}

void pnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, int px, int py, float* out) {
    each_block<1>(x, nx, {y}, {ny}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::pnoise2(xs, c[0], px, py, out + o, n);
    });
}
void pnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             int px, int py, int pz, float* out) {
    each_block<2>(x, nx, {y, z}, {ny, nz}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::pnoise3(xs, c[0], c[1], px, py, pz, out + o, n);
    });
}
void pnoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, int px, int py, int pz, int pw, float* out) {
    each_block<3>(x, nx, {y, z, w}, {ny, nz, nw}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::pnoise4(xs, c[0], c[1], c[2], px, py, pz, pw, out + o, n);
    });
}

void snoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float* out) {
    each_block<1>(x, nx, {y}, {ny}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::snoise2(xs, c[0], out + o, n);
    });
}
void snoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             float* out) {
    each_block<2>(x, nx, {y, z}, {ny, nz}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::snoise3(xs, c[0], c[1], out + o, n);
    });
}
void snoise4(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
             const float* w, std::size_t nw, float* out) {
    each_block<3>(x, nx, {y, z, w}, {ny, nz, nw}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::snoise4(xs, c[0], c[1], c[2], out + o, n);
    });
}

// The angle is a block of copies like the constant coordinates, its sine
// and cosine taken once per block.
void srdnoise2(const float* x, std::size_t nx, const float* y, std::size_t ny, float angle, float* out, float* dx,
               float* dy) {
    each_block<2>(x, nx, {y, &angle}, {ny, 1}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::srdnoise2(xs, c[0], c[1], out + o, dx ? dx + o : nullptr, dy ? dy + o : nullptr, n, true);
    });
}
void srdnoise3(const float* x, std::size_t nx, const float* y, std::size_t ny, const float* z, std::size_t nz,
               float angle, float* out, float* dx, float* dy, float* dz) {
    each_block<3>(x, nx, {y, z, &angle}, {ny, nz, 1}, [&](const float* xs, std::size_t n, const float* const* c, std::size_t o) {
        batch::srdnoise3(xs, c[0], c[1], c[2], out + o, dx ? dx + o : nullptr, dy ? dy + o : nullptr,
                         dz ? dz + o : nullptr, n, true);
    });
}

}  // namespace blocks
}  // namespace grid
