// The srdnoise family: 2-D and 3-D noise whose gradients turn by an angle,
// stored signed, without remapping. The fD_ forms also write the partial
// derivatives, straight into the storage of their last argument slots.
#include "rotating/rotating.h"
#include "shadeop/shadeop.h"

namespace {

using shadeop::read_float;
using shadeop::slot;

// The position, the coordinates of the form FF or P, then the angle; with
// kDerivatives, the slots after the angle receive the partial derivatives.
template <bool kDerivatives>
[[gnu::flatten]] int srdnoise2(void** argv) {
    float c[2];
    shadeop::read_coordinates(argv, c);
    constexpr int angle = shadeop::kSlotAfterCoordinates<2>;
    float* dx = kDerivatives ? slot(argv, angle + 1) : nullptr;
    float* dy = kDerivatives ? slot(argv, angle + 2) : nullptr;
    shadeop::write_float(argv, 0, rotating::srdnoise2(c[0], c[1], read_float(argv, angle), dx, dy));
    return 0;
}

template <bool kDerivatives>
[[gnu::flatten]] int srdnoise3(void** argv) {
    float c[3];
    shadeop::read_coordinates(argv, c);
    constexpr int angle = shadeop::kSlotAfterCoordinates<3>;
    float* dx = kDerivatives ? slot(argv, angle + 1) : nullptr;
    float* dy = kDerivatives ? slot(argv, angle + 2) : nullptr;
    float* dz = kDerivatives ? slot(argv, angle + 3) : nullptr;
    shadeop::write_float(argv, 0, rotating::srdnoise3(c[0], c[1], c[2], read_float(argv, angle), dx, dy, dz));
    return 0;
}

}  // namespace

SHADEOP_EXPORT int f_srdnoise2(void*, int, void** a) { return srdnoise2<false>(a); }
SHADEOP_EXPORT int fD_srdnoise2(void*, int, void** a) { return srdnoise2<true>(a); }
SHADEOP_EXPORT int f_srdnoise3(void*, int, void** a) { return srdnoise3<false>(a); }
SHADEOP_EXPORT int fD_srdnoise3(void*, int, void** a) { return srdnoise3<true>(a); }

using shadeop::kNone;

SHADEOP_EXPORT const shadeop_entry srdnoise_shadeops[] = {
    {"float f_srdnoise2 (float, float, float)", kNone, kNone},
    {"float fD_srdnoise2 (float, float, float, float, float)", kNone, kNone},
    {"float f_srdnoise3 (point, float)", kNone, kNone},
    {"float fD_srdnoise3 (point, float, float, float, float)", kNone, kNone},
    {kNone, kNone, kNone},
};
