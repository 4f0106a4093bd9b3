// The pair search for every processor of the architecture.
#include "cellular/pair_lanes.h"

namespace cellular {

bool pair_search_baseline(const Placed& at, PairFound found[2]) { return search_pair(at, found); }

void nearest_two_baseline(const double position[3], double distances[2], std::uint32_t point_ids[2]) {
    nearest_two_in_lanes(position, distances, point_ids);
}

}  // namespace cellular
