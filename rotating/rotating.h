// Simplex noise in two and three dimensions whose lattice gradients all turn
// by one angle, with optional analytic derivatives, and the gradient
// operations it is built from. Visible inside a plug-in, never exported.
#pragma once

#include "rotating/sine_cosine.h"

namespace rotating {

// The gradient of the 8-row 2-D set selected by the low three bits of hash,
// turned counter-clockwise by the angle whose sine and cosine are given.
void gradrot2(int hash, float sin_angle, float cos_angle, float* gx, float* gy);

// cos·u + sin·v for the gradient pair (u, v) selected by the low four bits of
// hash: u at angle 0, v at a quarter turn.
void gradrot3(int hash, float sin_angle, float cos_angle, float* gx, float* gy, float* gz);

// For one gradient, or for the gradients of several corners at once in lanes.
template <class T>
T graddotp2(T gx, T gy, T x, T y) {
    return gx * x + gy * y;
}

template <class T>
T graddotp3(T gx, T gy, T gz, T x, T y, T z) {
    return (gx * x + gy * y) + gz * z;
}

// The signed noise at (x, y) with the gradients turned by angle (radians).
// When dx and dy are both non-null they receive the partial derivatives;
// otherwise neither is written. The second form takes the angle's sine and
// cosine as sine_cosine makes them, for callers that turn many points by one
// angle.
inline float srdnoise2(float x, float y, float angle, float* dx, float* dy);
inline float srdnoise2(float x, float y, const SineCosine& turn, float* dx, float* dy);

// The signed noise at (x, y, z) with each gradient turned by angle in the
// plane of its pair. The derivatives are written only when dx, dy and dz are
// all non-null. The second form as for srdnoise2.
inline float srdnoise3(float x, float y, float z, float angle, float* dx, float* dy, float* dz);
inline float srdnoise3(float x, float y, float z, const SineCosine& turn, float* dx, float* dy, float* dz);

}  // namespace rotating

#include "rotating/rotating-inl.h"
