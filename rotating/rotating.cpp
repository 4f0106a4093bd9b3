// The gradient operations of the rotating-gradient noise.
#include "rotating/rotating.h"

namespace rotating {

void gradrot2(int hash, float sin_angle, float cos_angle, float* gx, float* gy) {
    // The mask keeps every hash in range, negative ones included: -1 selects row 7.
    const float* g = detail::grad2[hash & 7];
    // Neither pointer may be null. Row 1, (1, 0), at sine 1 and cosine 0 becomes (0, 1).
    detail::turn2(g[0], g[1], sin_angle, cos_angle, *gx, *gy);
}

void gradrot3(int hash, float sin_angle, float cos_angle, float* gx, float* gy, float* gz) {
    const float* u = detail::grad3u[hash & 15];
    // Must use the same row as u, or the turned gradient's length could vary with the angle.
    const float* v = detail::grad3v[hash & 15];
    *gx = detail::turn3(u[0], v[0], sin_angle, cos_angle);
    *gy = detail::turn3(u[1], v[1], sin_angle, cos_angle);
    *gz = detail::turn3(u[2], v[2], sin_angle, cos_angle);
}

}  // namespace rotating
