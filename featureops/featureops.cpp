// The cellularnoise family: the distances to the two nearest feature points
// of the cellular basis, F1 and F2, and the identifier of the nearest, for a
// point or for two floats taken as the point (x, y, 0).
#include <cstdint>

#include "cellular/worley.h"
#include "shadeop/shadeop.h"

namespace {

using shadeop::read_float;
using shadeop::write_float;

// Where a form reads its position, and the first argument slot after it.
struct TwoFloats {
    static constexpr int kNextSlot = 3;
    static void read(void** argv, double position[3]) {
        position[0] = read_float(argv, 1);
        position[1] = read_float(argv, 2);
        position[2] = 0.0;
    }
};

struct Point {
    static constexpr int kNextSlot = 2;
    static void read(void** argv, double position[3]) {
        const float* p = shadeop::slot(argv, 1);
        position[0] = p[0];
        position[1] = p[1];
        position[2] = p[2];
    }
};

// A form delivers the first kArgumentResults of F1, F2 and the nearest
// identifier through the argument slots after its position; with none, F1
// is the function result.
constexpr int kF1AsResult = 0;

template <class Position, int kArgumentResults>
int worley(void** argv) {
    double position[3];
    Position::read(argv, position);
    double distances[2];
    std::uint32_t point_ids[2];
    cellular::nearest_two(position, distances, point_ids);

    const float f1 = static_cast<float>(distances[0]);
    if constexpr (kArgumentResults == kF1AsResult) {
        write_float(argv, 0, f1);
    } else {
        write_float(argv, Position::kNextSlot, f1);
        if constexpr (kArgumentResults >= 2) write_float(argv, Position::kNextSlot + 1, static_cast<float>(distances[1]));
        if constexpr (kArgumentResults >= 3) write_float(argv, Position::kNextSlot + 2, static_cast<float>(point_ids[0]));
    }
    return 0;
}

}  // namespace

SHADEOP_EXPORT int f_worleyFF(void*, int, void** a) { return worley<TwoFloats, kF1AsResult>(a); }
SHADEOP_EXPORT int f_worleyP(void*, int, void** a) { return worley<Point, kF1AsResult>(a); }
SHADEOP_EXPORT int worleyFF_F(void*, int, void** a) { return worley<TwoFloats, 1>(a); }
SHADEOP_EXPORT int worleyP_F(void*, int, void** a) { return worley<Point, 1>(a); }
SHADEOP_EXPORT int worleyFF_FF(void*, int, void** a) { return worley<TwoFloats, 2>(a); }
SHADEOP_EXPORT int worleyP_FF(void*, int, void** a) { return worley<Point, 2>(a); }
SHADEOP_EXPORT int worleyFF_FFF(void*, int, void** a) { return worley<TwoFloats, 3>(a); }
SHADEOP_EXPORT int worleyP_FFF(void*, int, void** a) { return worley<Point, 3>(a); }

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
