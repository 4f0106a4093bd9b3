// The cellularnoise family: the distances to the two nearest feature points
// of the cellular basis, F1 and F2, and the identifier of the nearest, for a
// point or for two floats taken as the point (x, y, 0).
#include <cstdint>

#include "cellular/worley.h"
#include "shadeop/shadeop.h"

namespace {

using shadeop::write_float;

// A form delivers the first kArgumentResults of F1, F2 and the nearest
// identifier through the argument slots after its position; with none, F1
// is the function result. The position is two floats, taken as (x, y, 0), or
// a point: the coordinates of the forms FF and P.
constexpr int kF1AsResult = 0;

template <int kCoordinates, int kArgumentResults>
[[gnu::flatten]] int worley(void** argv) {
    float c[kCoordinates];
    shadeop::read_coordinates(argv, c);
    double z = 0.0;
    if constexpr (kCoordinates == 3) z = c[2];
    std::uint32_t point_ids[2];
    const cellular::TwoDistances two = cellular::nearest_two(c[0], c[1], z, point_ids);

    const float f1 = static_cast<float>(two.distance[0]);
    constexpr int next = shadeop::kSlotAfterCoordinates<kCoordinates>;
    if constexpr (kArgumentResults == kF1AsResult) {
        write_float(argv, 0, f1);
    } else {
        write_float(argv, next, f1);
        if constexpr (kArgumentResults >= 2) write_float(argv, next + 1, static_cast<float>(two.distance[1]));
        if constexpr (kArgumentResults >= 3) write_float(argv, next + 2, static_cast<float>(point_ids[0]));
    }
    return 0;
}

constexpr int kTwoFloats = 2;
constexpr int kPoint = 3;

}  // namespace

SHADEOP_EXPORT int f_worleyFF(void*, int, void** a) { return worley<kTwoFloats, kF1AsResult>(a); }
SHADEOP_EXPORT int f_worleyP(void*, int, void** a) { return worley<kPoint, kF1AsResult>(a); }
SHADEOP_EXPORT int worleyFF_F(void*, int, void** a) { return worley<kTwoFloats, 1>(a); }
SHADEOP_EXPORT int worleyP_F(void*, int, void** a) { return worley<kPoint, 1>(a); }
SHADEOP_EXPORT int worleyFF_FF(void*, int, void** a) { return worley<kTwoFloats, 2>(a); }
SHADEOP_EXPORT int worleyP_FF(void*, int, void** a) { return worley<kPoint, 2>(a); }
SHADEOP_EXPORT int worleyFF_FFF(void*, int, void** a) { return worley<kTwoFloats, 3>(a); }
SHADEOP_EXPORT int worleyP_FFF(void*, int, void** a) { return worley<kPoint, 3>(a); }

using shadeop::kNone;

SHADEOP_EXPORT const shadeop_entry cellularnoise_shadeops[] = {
    {"float f_worleyFF (float, float)", kNone, kNone},
    {"float f_worleyP (point)", kNone, kNone},
    {"void worleyFF_F (float, float, float)", kNone, kNone},
    {"void worleyP_F (point, float)", kNone, kNone},
    {"void worleyFF_FF (float, float, float, float)", kNone, kNone},
    {"void worleyP_FF (point, float, float)", kNone, kNone},
    {"void worleyFF_FFF (float, float, float, float, float)", kNone, kNone},
    {"void worleyP_FFF (point, float, float, float)", kNone, kNone},
    {kNone, kNone, kNone},
};
