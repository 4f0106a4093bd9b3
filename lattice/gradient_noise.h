// Classic gradient noise over one to four coordinates, for any wrapping of the
// cell indices: the plain noise wraps every 256 cells, the periodic noise by
// a period per axis first. The bodies live in this header so that an entry
// point calling a noise compiles it inline.
//
// The work is laid out in lanes of four. The cells, offsets and fade weights
// of all coordinates are found at once, lane k for coordinate k. The 2^N
// corners are then evaluated four at a time: lane a + 2b of a corner vector
// holds the corner on side a of x and side b of y, for one side of each
// further axis. Blending two such vectors is the blend along that axis for
// all four (a, b) at once; the last two blends, along y and x, take lanes
// apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "lattice/gradients.h"
#include "lattice/lanes.h"
#include "lattice/lattice_cell.h"
#include "lattice/perm.h"

namespace lattice {
namespace gradient_noise {

// The output scale of each dimension, which brings the noise to about -1..1.
template <int N>
inline constexpr float kScale = N == 1 ? 0.188f : N == 2 ? 0.507f : N == 3 ? 0.936f : 0.87f;

// How the last blend b becomes the result. Signed: the scale s times b, about
// -1..1. Unit: that value remapped to about 0..1, (s * b + 1) * 0.5, taken as
// (s / 2) * b + 0.5, one operation fewer on the way out with the same bits:
// halving a single is exact, and commutes with rounding, down to where s * b
// falls below 2^-125, and there both forms round to 0.5.
struct Signed {
    template <int N>
    static float finish(float b) {
        return kScale<N> * b;
    }
};
struct Unit {
    template <int N>
    static float finish(float b) {
        constexpr float half_scale = kScale<N> * 0.5f;
        return half_scale * b + 0.5f;
    }
};

// The quintic 6t^5 - 15t^4 + 10t^3, as t * t * t * (t * (t * 6 - 15) + 10).
inline Floats4 fade(Floats4 t) { return t * t * t * (t * (t * kLane.fade6 - kLane.fade15) + kLane.fade10); }

template <class T>
inline T lerp(float t, T a, T b) {
    return a + t * (b - a);
}

// Lane k describes coordinate k: its two cells (wrapped to eight bits) and
// offsets, index 0 for the i0 side and 1 for the i1 side, and its fade weight.
struct Axes {
    Ints4 cell[2];
    Floats4 offset[2];
    Floats4 fade;
};

// How cell indices are wrapped before the 8-bit mask. The plain noise leaves
// them alone; the periodic noise takes the remainder by each axis's period.
struct PlainWrap {
    Ints4 operator()(Ints4 cell) const { return cell; }
};

// A period below 1 has no tile; it wraps like the plain noise's 256 cells,
// which also keeps the remainder clear of a division by zero.
struct PeriodicWrap {
    explicit PeriodicWrap(Ints4 p) : period(p >= 1 ? p : Ints4{} + 256) {}
    Ints4 operator()(Ints4 cell) const { return cell % period; }
    Ints4 period;
};

// The plain wrap needs only the low eight bits of each cell, which come
// cheaper.
template <class Wrap>
inline Axes make_axes(Floats4 c, Wrap wrap) {
    const Cells4 floor = std::is_same_v<Wrap, PlainWrap> ? wrapped_lattice_cells(c) : lattice_cells(c);
    Axes a;
    a.offset[0] = floor.offset;
    a.offset[1] = a.offset[0] - kLane.one;
    a.cell[1] = wrap(floor.index + 1) & 255;
    a.cell[0] = wrap(floor.index) & 255;
    a.fade = fade(a.offset[0]);
    return a;
}

// The x and y offsets of the lanes a + 2b: (a, b) = (0, 0), (1, 0), (0, 1),
// (1, 1).
inline Floats4 lane_offsets_x(const Axes& A) {
    return Floats4{A.offset[0][0], A.offset[1][0], A.offset[0][0], A.offset[1][0]};
}
inline Floats4 lane_offsets_y(const Axes& A) {
    return Floats4{A.offset[0][1], A.offset[0][1], A.offset[1][1], A.offset[1][1]};
}

// The cell on side s of axis k, as an index into perm. Under the plain wrap
// the i1 cell reads one byte past the i0 cell: for a cell c and a hash h below
// 256, perm[((c + 1) & 255) + h] is perm[c + 1 + h], because the table is
// stored twice. So only the i0 cells are needed, and the two x cells of a
// hash are adjacent bytes.
template <class Wrap>
inline std::size_t cell(const Axes& A, int s, int k) {
    if constexpr (std::is_same_v<Wrap, PlainWrap>) {
        return static_cast<std::uint32_t>(A.cell[0][k]) + static_cast<std::size_t>(s);
    } else {
        return static_cast<std::uint32_t>(A.cell[s][k]);
    }
}

// The hashes of the lanes a + 2b, each perm[x cell + perm[y cell + inner]],
// where inner is the hash of the further coordinates (0 in two dimensions).
// Under the plain wrap one two-byte read fetches both x sides, from the row
// of perm at the x cell, which is found while the y hashes load; each hash
// is then the low byte of its lane, the bits above it repeating it, which the
// gradients, reading only the low bits, ignore.
template <class Wrap>
inline Ints4 lane_hashes(const Axes& A, std::size_t inner) {
    const std::size_t y0 = perm[cell<Wrap>(A, 0, 1) + inner], y1 = perm[cell<Wrap>(A, 1, 1) + inner];
    const std::size_t x0 = cell<Wrap>(A, 0, 0), x1 = cell<Wrap>(A, 1, 0);
    if constexpr (std::is_same_v<Wrap, PlainWrap>) {
        const unsigned char* const row = &perm[x0];
        Bytes16 h{};
        std::memcpy(reinterpret_cast<unsigned char*>(&h), row + y0, 2);
        std::memcpy(reinterpret_cast<unsigned char*>(&h) + 2, row + y1, 2);
        return spread_low_bytes(h);
    } else {
        return Ints4{perm[x0 + y0], perm[x1 + y0], perm[x0 + y1], perm[x1 + y1]};
    }
}

// The blends along y, then x, of the lanes a + 2b, finished. Lanes 0 and 1
// blend with lanes 2 and 3 at once, into the x sides 0 and 1.
template <int N, class Out>
inline float blend_lanes(const Axes& A, Floats4 v) {
    const Floats4 along_y = lerp(A.fade[1], v, __builtin_shufflevector(v, v, 2, 3, 2, 3));
    return Out::template finish<N>(lerp(A.fade[0], along_y[0], along_y[1]));
}

template <class Out = Signed, class Wrap>
inline float noise1(float x, Wrap wrap) {
    const Axes A = make_axes(Floats4{x, 0.0f, 0.0f, 0.0f}, wrap);
    const float g0 = grad1(perm[cell<Wrap>(A, 0, 0)], A.offset[0][0]);
    const float g1 = grad1(perm[cell<Wrap>(A, 1, 0)], A.offset[1][0]);
    return Out::template finish<1>(lerp(A.fade[0], g0, g1));
}

template <class Out = Signed, class Wrap>
inline float noise2(float x, float y, Wrap wrap) {
    const Axes A = make_axes(pair(x, y), wrap);
    // perm[x cell + perm[y cell]]: an inner hash of 0 leaves the y cell alone.
    const Floats4 g = grad2(lane_hashes<Wrap>(A, 0), lane_offsets_x(A), lane_offsets_y(A));
    return blend_lanes<2, Out>(A, g);
}

template <class Out = Signed, class Wrap>
inline float noise3(float x, float y, float z, Wrap wrap) {
    const Axes A = make_axes(Floats4{x, y, z, 0.0f}, wrap);
    const Floats4 ox = lane_offsets_x(A), oy = lane_offsets_y(A);
    auto corners = [&](int c) {
        return grad3(lane_hashes<Wrap>(A, perm[cell<Wrap>(A, c, 2)]), ox, oy, splat(A.offset[c][2]));
    };
    return blend_lanes<3, Out>(A, lerp(A.fade[2], corners(0), corners(1)));
}

template <class Out = Signed, class Wrap>
inline float noise4(float x, float y, float z, float w, Wrap wrap) {
    const Axes A = make_axes(Floats4{x, y, z, w}, wrap);
    const Floats4 ox = lane_offsets_x(A), oy = lane_offsets_y(A);
    auto corners = [&](int c, int d) {
        return grad4(lane_hashes<Wrap>(A, perm[cell<Wrap>(A, c, 2) + perm[cell<Wrap>(A, d, 3)]]), ox, oy,
                     splat(A.offset[c][2]), splat(A.offset[d][3]));
    };
    auto along_w = [&](int c) { return lerp(A.fade[3], corners(c, 0), corners(c, 1)); };
    return blend_lanes<4, Out>(A, lerp(A.fade[2], along_w(0), along_w(1)));
}

}  // namespace gradient_noise
}  // namespace lattice
