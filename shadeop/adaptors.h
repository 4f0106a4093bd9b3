// The adaptor family: eight entry points over a noise set of four functions,
// one per dimension, each remapped to about 0..1. A plug-in binds it once to
// its own noise set and exports one thin function per entry point.
#pragma once

#include "shadeop/shadeop.h"

namespace shadeop {

// Remaps a noise value from about -1..1 to about 0..1; nothing is clamped.
inline float remap(float n) { return (n + 1) * 0.5f; }

// Remapped<N>::noise is the noise N remapped, for a noise set that has no
// remapped form of its own.
template <auto Noise>
struct Remapped;
template <class... C, float (*Noise)(C...)>
struct Remapped<Noise> {
    static float noise(C... c) { return remap(Noise(c...)); }
};

// Shifts that decorrelate channels 1 and 2 of the three-channel forms, by
// coordinate position (x, y, z, w), not by argument type.
inline constexpr double kChannelOffset[2][4] = {
    {19.34, 7.66, 3.23, 2.77},
    {5.47, 17.85, 11.04, 13.19},
};

template <float (*N1)(float), float (*N2)(float, float), float (*N3)(float, float, float),
          float (*N4)(float, float, float, float)>
struct AdaptorFamily {
    template <int Dim>
    static float noise(const float (&c)[Dim]) {
        if constexpr (Dim == 1) return N1(c[0]);
        if constexpr (Dim == 2) return N2(c[0], c[1]);
        if constexpr (Dim == 3) return N3(c[0], c[1], c[2]);
        if constexpr (Dim == 4) return N4(c[0], c[1], c[2], c[3]);
    }

    // The f_ forms: one remapped value in slot 0. Each entry point is
    // flattened: the noise and everything it calls are compiled into its
    // body, a call is one function.
    template <int Dim>
    [[gnu::flatten]] static int scalar(void*, int, void** argv) {
        float c[Dim];
        read_coordinates(argv, c);
        write_float(argv, 0, noise(c));
        return 0;
    }

    // Channel K of a v_ form, its coordinates read afresh, so a result slot
    // that shares storage with the point sees the earlier channels.
    template <int Dim, int K>
    static void channel(void** argv, float* out) {
        float c[Dim];
        read_coordinates(argv, c);
        if constexpr (K > 0) {
            for (int a = 0; a < Dim; ++a) c[a] = static_cast<float>(c[a] + kChannelOffset[K - 1][a]);
        }
        out[K] = noise(c);
    }

    // The v_ forms: three channels, written out one after another so that
    // the processor can overlap them, and flattened like the f_ forms.
    template <int Dim>
    [[gnu::flatten]] static int channels(void*, int, void** argv) {
        float* out = slot(argv, 0);
        channel<Dim, 0>(argv, out);
        channel<Dim, 1>(argv, out);
        channel<Dim, 2>(argv, out);
        return 0;
    }
};

}  // namespace shadeop
