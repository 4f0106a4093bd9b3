// The rows' channels: the remap and channel offsets of the adaptor family
// (shadeop/adaptors.h), applied to whole blocks of the batch noise's values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shadeop/adaptors.h"
#include "shadeops/shadeops.h"

namespace channels {

// Samples per block: the buffers of a block live on the stack.
inline constexpr std::size_t kBlock = 512;

// A channel count of 1 or 3, and count samples whose singles fit in size_t.
inline int check(int channels, std::size_t count) {
    if (channels != 1 && channels != 3) return SHADEOPS_UNKNOWN_FORM;
    if (channels == 3 && count > SIZE_MAX / 3) return SHADEOPS_COUNT_OVERFLOW;
    return SHADEOPS_OK;
}

// Coordinate c on axis a as channel k reads it.
inline float shifted(float c, int k, int a) {
    return k == 0 ? c : static_cast<float>(c + shadeop::kChannelOffset[k - 1][a]);
}

inline void shift(const float* c, std::size_t n, int k, int a, float* to) {
    for (std::size_t i = 0; i < n; ++i) to[i] = shifted(c[i], k, a);
}

inline void remap(float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) v[i] = shadeop::remap(v[i]);
}

// The three channels' noise values of n samples at the coordinates at,
// channel k's at the coordinates shifted for it: noise(axes, out, n) is a
// batch noise of Dim coordinates.
template <int Dim, std::size_t N, class Noise>
void three_channels(const float* const (&at)[Dim], std::size_t n, Noise noise, float (&value)[3][N]) {
    float shifted[Dim][N];
    noise(at, value[0], n);
    for (int k = 1; k < 3; ++k) {
        const float* moved[Dim];
        for (int a = 0; a < Dim; ++a) {
            shift(at[a], n, k, a, shifted[a]);
            moved[a] = shifted[a];
        }
        noise(moved, value[k], n);
    }
}

// Three channels' noise values from first on, n of each, remapped and
// interleaved.
template <std::size_t N>
void interleave(const float (&value)[3][N], std::size_t first, std::size_t n, float* out) {
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < 3; ++k) out[3 * i + k] = shadeop::remap(value[k][first + i]);
    }
}

}  // namespace channels
