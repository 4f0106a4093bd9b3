// The improvednoise family: classic gradient noise in one to four dimensions,
// remapped to about 0..1, as one float or three decorrelated channels.
#include "lattice/noise.h"
#include "shadeop/adaptors.h"

using Improved =
    shadeop::AdaptorFamily<lattice::unit_noise1, lattice::unit_noise2, lattice::unit_noise3, lattice::unit_noise4>;

// The template argument counts float coordinates, not shader arguments: a point supplies three, so
// P uses 3 and PF, a point and a float, uses 4. It must agree with the signature in the table
// below.
SHADEOP_EXPORT int f_inoiseF(void* d, int n, void** a) { return Improved::scalar<1>(d, n, a); }
SHADEOP_EXPORT int f_inoiseFF(void* d, int n, void** a) { return Improved::scalar<2>(d, n, a); }
SHADEOP_EXPORT int f_inoiseP(void* d, int n, void** a) { return Improved::scalar<3>(d, n, a); }
SHADEOP_EXPORT int f_inoisePF(void* d, int n, void** a) { return Improved::scalar<4>(d, n, a); }
// One body serves the vector, point and color rows of the table alike, so a change here alters all
// three.
SHADEOP_EXPORT int v_inoiseF(void* d, int n, void** a) { return Improved::channels<1>(d, n, a); }
SHADEOP_EXPORT int v_inoiseFF(void* d, int n, void** a) { return Improved::channels<2>(d, n, a); }
SHADEOP_EXPORT int v_inoiseP(void* d, int n, void** a) { return Improved::channels<3>(d, n, a); }
SHADEOP_EXPORT int v_inoisePF(void* d, int n, void** a) { return Improved::channels<4>(d, n, a); }

using shadeop::kNone;

// Each string must spell the name of a function exported above, since the compiler does not
// compare them. Four f_ rows and four v_ functions under three return types make 4 + 4 * 3 = 16
// rows. The row of kNone alone comes last, so new rows go before it.
SHADEOP_EXPORT const shadeop_entry improvednoise_shadeops[] = {
    {"float f_inoiseF (float)", kNone, kNone},
    {"float f_inoiseFF (float, float)", kNone, kNone},
    {"float f_inoiseP (point)", kNone, kNone},
    {"float f_inoisePF (point, float)", kNone, kNone},
    {"vector v_inoiseF (float)", kNone, kNone},
    {"vector v_inoiseFF (float, float)", kNone, kNone},
    {"vector v_inoiseP (point)", kNone, kNone},
    {"vector v_inoisePF (point, float)", kNone, kNone},
    {"point v_inoiseF (float)", kNone, kNone},
    {"point v_inoiseFF (float, float)", kNone, kNone},
    {"point v_inoiseP (point)", kNone, kNone},
    {"point v_inoisePF (point, float)", kNone, kNone},
    {"color v_inoiseF (float)", kNone, kNone},
    {"color v_inoiseFF (float, float)", kNone, kNone},
    {"color v_inoiseP (point)", kNone, kNone},
    {"color v_inoisePF (point, float)", kNone, kNone},
    {kNone, kNone, kNone},
};
