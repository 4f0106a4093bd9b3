// The pair search for x86-64 processors with AVX2, compiled with -mavx2 (and
// without fused multiply-add, so every result is the baseline's); called only
// where the processor has it.
#include "cellular/pair_lanes.h"

namespace cellular {

bool pair_search_avx2(const Placed& at, PairFound found[2]) { return search_pair(at, found); }

TwoDistances nearest_two_avx2(double x, double y, double z, std::uint32_t point_ids[2]) {
    return nearest_two_in_lanes(x, y, z, point_ids);
}

}  // namespace cellular
