// The srdnoise family: 2-D and 3-D noise whose gradients turn by an angle,
// stored signed, without remapping. The fD_ forms also write the partial
// derivatives, straight into the storage of their last argument slots.
#include "rotating/rotating.h"
#include "shadeop/shadeop.h"

using shadeop::kNone;
using shadeop::read_float;
using shadeop::slot;

SHADEOP_EXPORT int f_srdnoise2(void*, int, void** argv) {
    float* result = slot(argv, 0);
    *result = rotating::srdnoise2(read_float(argv, 1), read_float(argv, 2), read_float(argv, 3), nullptr, nullptr);
    return 0;
}

SHADEOP_EXPORT int fD_srdnoise2(void*, int, void** argv) {
    float* result = slot(argv, 0);
    *result = rotating::srdnoise2(read_float(argv, 1), read_float(argv, 2), read_float(argv, 3), slot(argv, 4),
                                  slot(argv, 5));
    return 0;
}

SHADEOP_EXPORT int f_srdnoise3(void*, int, void** argv) {
    float* result = slot(argv, 0);
    const float* p = slot(argv, 1);
    *result = rotating::srdnoise3(p[0], p[1], p[2], read_float(argv, 2), nullptr, nullptr, nullptr);
    return 0;
}

SHADEOP_EXPORT int fD_srdnoise3(void*, int, void** argv) {
    float* result = slot(argv, 0);
    const float* p = slot(argv, 1);
    *result = rotating::srdnoise3(p[0], p[1], p[2], read_float(argv, 2), slot(argv, 3), slot(argv, 4), slot(argv, 5));
    return 0;
}

SHADEOP_EXPORT const shadeop_entry srdnoise_shadeops[] = {
    {"float f_srdnoise2 (float, float, float)", kNone, kNone},
    {"float fD_srdnoise2 (float, float, float, float, float)", kNone, kNone},
    {"float f_srdnoise3 (point, float)", kNone, kNone},
    {"float fD_srdnoise3 (point, float, float, float, float)", kNone, kNone},
    {kNone, kNone, kNone},
};
