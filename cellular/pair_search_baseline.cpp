// The pair search for every processor of the architecture.
#include "cellular/pair_lanes.h"

namespace cellular {

bool pair_search_baseline(const Placed& at, PairFound found[2]) { return search_pair(at, found); }

TwoDistances nearest_two_baseline(double x, double y, double z, std::uint32_t point_ids[2]) {
    return nearest_two_in_lanes(x, y, z, point_ids);
}

}  // namespace cellular
