// The pair search for every processor of the architecture.
#include "cellular/pair_lanes.h"

namespace cellular {

bool pair_search_baseline(const Placed& at, PairFound found[2]) { return search_pair(at, found); }

}  // namespace cellular
