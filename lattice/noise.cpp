/*
 * Runs the shared noise templates with a wrap built from the caller's integer periods, lane k
 * holding the period of axis k; no period is checked here, so values below 1 reach PeriodicWrap as
 * given.
 */
#include "lattice/noise.h"

namespace lattice {

using gradient_noise::PeriodicWrap;

// Lanes without a coordinate take the plain noise's period.
float pnoise1(float x, int px) { return gradient_noise::noise1(x, PeriodicWrap(Ints4{px, 256, 256, 256})); }
float pnoise2(float x, float y, int px, int py) {
    return gradient_noise::noise2(x, y, PeriodicWrap(Ints4{px, py, 256, 256}));
}
float pnoise3(float x, float y, float z, int px, int py, int pz) {
    return gradient_noise::noise3(x, y, z, PeriodicWrap(Ints4{px, py, pz, 256}));
}
float pnoise4(float x, float y, float z, float w, int px, int py, int pz, int pw) {
    return gradient_noise::noise4(x, y, z, w, PeriodicWrap(Ints4{px, py, pz, pw}));
}

}  // namespace lattice
