// The search over arrays for every processor of the architecture.
#include "cellular/each_search.h"
#include "cellular/pair_lanes.h"

namespace cellular {

void each_search_baseline(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                          std::uint32_t* id) {
    search_each(x, y, z, n, f1, f2, id);
}

}  // namespace cellular
