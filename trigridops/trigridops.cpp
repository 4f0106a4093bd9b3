// The simplexnoise family: simplex noise in one to four dimensions,
// remapped to about 0..1, as one float or three decorrelated channels.
#include "simplex/simplex_noise.h"
#include "shadeop/adaptors.h"

using shadeop::Remapped;
using Simplex = shadeop::AdaptorFamily<Remapped<simplex::snoise1>::noise, Remapped<simplex::snoise2>::noise,
                                       Remapped<simplex::snoise3>::noise, Remapped<simplex::snoise4>::noise>;

// The template argument is the number of noise dimensions: F is one float, FF two, P a point's
// three coordinates, and PF a point plus a float, making four. The arguments pass through
// untouched and the adaptor's status is returned. These names must match the prototypes in the
// table below.
SHADEOP_EXPORT int f_snoiseF(void* d, int n, void** a) { return Simplex::scalar<1>(d, n, a); }
SHADEOP_EXPORT int f_snoiseFF(void* d, int n, void** a) { return Simplex::scalar<2>(d, n, a); }
SHADEOP_EXPORT int f_snoiseP(void* d, int n, void** a) { return Simplex::scalar<3>(d, n, a); }
SHADEOP_EXPORT int f_snoisePF(void* d, int n, void** a) { return Simplex::scalar<4>(d, n, a); }
// The same four dimension counts, with three channels as the result.
SHADEOP_EXPORT int v_snoiseF(void* d, int n, void** a) { return Simplex::channels<1>(d, n, a); }
SHADEOP_EXPORT int v_snoiseFF(void* d, int n, void** a) { return Simplex::channels<2>(d, n, a); }
SHADEOP_EXPORT int v_snoiseP(void* d, int n, void** a) { return Simplex::channels<3>(d, n, a); }
SHADEOP_EXPORT int v_snoisePF(void* d, int n, void** a) { return Simplex::channels<4>(d, n, a); }

using shadeop::kNone;

// Vector, point and color rows share the v_ functions, since each result is three floats:
// v_snoiseP serves rows 6, 10 and 14, counting from 0. The row of kNone ends the table and must
// stay last. Recorded digests are keyed by row index, so inserting or reordering rows makes swatch
// verify report differences until the digest is recorded again; the first row naming an entry
// point is also the one its bare name selects.
SHADEOP_EXPORT const shadeop_entry simplexnoise_shadeops[] = {
    {"float f_snoiseF (float)", kNone, kNone},
    {"float f_snoiseFF (float, float)", kNone, kNone},
    {"float f_snoiseP (point)", kNone, kNone},
    {"float f_snoisePF (point, float)", kNone, kNone},
    {"vector v_snoiseF (float)", kNone, kNone},
    {"vector v_snoiseFF (float, float)", kNone, kNone},
    {"vector v_snoiseP (point)", kNone, kNone},
    {"vector v_snoisePF (point, float)", kNone, kNone},
    {"point v_snoiseF (float)", kNone, kNone},
    {"point v_snoiseFF (float, float)", kNone, kNone},
    {"point v_snoiseP (point)", kNone, kNone},
    {"point v_snoisePF (point, float)", kNone, kNone},
    {"color v_snoiseF (float)", kNone, kNone},
    {"color v_snoiseFF (float, float)", kNone, kNone},
    {"color v_snoiseP (point)", kNone, kNone},
    {"color v_snoisePF (point, float)", kNone, kNone},
    {kNone, kNone, kNone},
};
