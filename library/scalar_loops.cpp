/*
 * Applies the single-point noise cores to arrays, one element after another. The lattice and
 * simplex loops pass each element's coordinates straight to their core, while the rotating ones
 * first set up the source of each element's sine and cosine and then ask the core for derivatives
 * only when dx is given. No state outlives a call, and with n = 0 no array is read or written.
 */
#include "scalar_loops.h"

#include "lattice/noise.h"
#include "rotating/rotating.h"
#include "simplex/simplex_noise.h"

namespace scalar_loops {

// Every input of element i is read before its outputs are written, so an
// output may be the same array as an input.

void noise1(const float* x, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::noise1(x[i]);
}
void noise2(const float* x, const float* y, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::noise2(x[i], y[i]);
}
void noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::noise3(x[i], y[i], z[i]);
}
void noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::noise4(x[i], y[i], z[i], w[i]);
}

// The periods are single values for the whole array; only the coordinates change from element to
// element.
void pnoise1(const float* x, int px, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::pnoise1(x[i], px);
}
void pnoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::pnoise2(x[i], y[i], px, py);
}
void pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::pnoise3(x[i], y[i], z[i], px, py, pz);
}
void pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
             float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = lattice::pnoise4(x[i], y[i], z[i], w[i], px, py, pz, pw);
}

void snoise1(const float* x, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = simplex::snoise1(x[i]);
}
void snoise2(const float* x, const float* y, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = simplex::snoise2(x[i], y[i]);
}
void snoise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = simplex::snoise3(x[i], y[i], z[i]);
}
void snoise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = simplex::snoise4(x[i], y[i], z[i], w[i]);
}

namespace {

// Element i's turn: the sine and cosine of angle[i], or those of angle[0]
// made once where every element has that angle.
class Turns {
public:
    // Members are initialised in the order they are declared, so one_ must stay ahead of first_,
    // which depends on it. The shared sine and cosine are taken here, before any output is
    // written: if out is the same array as angle, storing element 0 overwrites angle[0] without
    // changing the rotation of the later elements. For n = 0 angle[0] is not read.
    Turns(const float* angle, std::size_t n, bool one_angle)
        : angle_(angle),
          one_(one_angle && n != 0),
          first_(one_ ? rotating::sine_cosine(angle[0]) : rotating::SineCosine{}) {}
    rotating::SineCosine operator[](std::size_t i) const { return one_ ? first_ : rotating::sine_cosine(angle_[i]); }

private:
    // The array is borrowed, not copied, and must stay valid while the object is in use.
    const float* angle_;
    bool one_;
    // Holds a value-initialised pair, which operator[] does not return, where each element has its
    // own angle.
    rotating::SineCosine first_;
};

}  // namespace

void srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
               std::size_t n, bool one_angle) {
    const Turns turn(angle, n, one_angle);
    for (std::size_t i = 0; i < n; ++i) {
        // dx alone decides for both derivatives, so dy is written untested whenever dx is given.
        if (!dx) {
            out[i] = rotating::srdnoise2(x[i], y[i], turn[i], nullptr, nullptr);
            continue;
        }
        // The derivatives land in locals first, so the output arrays are touched only after the
        // core has returned.
        float d[2];
        const float v = rotating::srdnoise2(x[i], y[i], turn[i], &d[0], &d[1]);
        out[i] = v;
        dx[i] = d[0];
        dy[i] = d[1];
    }
}

void srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
               float* dy, float* dz, std::size_t n, bool one_angle) {
    const Turns turn(angle, n, one_angle);
    for (std::size_t i = 0; i < n; ++i) {
        // As in 2-D, dx speaks for all the derivative arrays: dy and dz must be given whenever it
        // is.
        if (!dx) {
            out[i] = rotating::srdnoise3(x[i], y[i], z[i], turn[i], nullptr, nullptr, nullptr);
            continue;
        }
        float d[3];
        const float v = rotating::srdnoise3(x[i], y[i], z[i], turn[i], &d[0], &d[1], &d[2]);
        out[i] = v;
        dx[i] = d[0];
        dy[i] = d[1];
        dz[i] = d[2];
    }
}

}  // namespace scalar_loops
