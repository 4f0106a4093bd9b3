// The slot layer: how every entry point reads its arguments and writes its
// results. A float slot addresses one single; a point, vector or color slot
// three.
#pragma once

namespace shadeop {

inline float* slot(void** argv, int index) { return static_cast<float*>(argv[index]); }
inline float read_float(void** argv, int index) { return *slot(argv, index); }
inline void write_float(void** argv, int index, float value) { *slot(argv, index) = value; }

// The three singles of the point slot index, into p[0..2].
inline void read_point(void** argv, int index, float* p) {
    const float* q = slot(argv, index);
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
}

// The coordinates of the argument form of each dimension, from slot 1 on:
// F, FF, P, PF.
template <int Dim>
inline void read_coordinates(void** argv, float (&c)[Dim]) {
    static_assert(Dim >= 1 && Dim <= 4, "the argument forms have one to four coordinates");
    if constexpr (Dim <= 2) {
        for (int a = 0; a < Dim; ++a) c[a] = read_float(argv, 1 + a);
    } else {
        read_point(argv, 1, c);
        if constexpr (Dim == 4) c[3] = read_float(argv, 2);
    }
}

// The first slot after the coordinates of a form.
template <int Dim>
inline constexpr int kSlotAfterCoordinates = Dim <= 2 ? 1 + Dim : Dim - 1;

}  // namespace shadeop
