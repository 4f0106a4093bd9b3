// The row search for every processor of the architecture.
#include "cellular/row_lanes.h"

namespace cellular {

void run_search_baseline(const Column* const (&three)[3], double y, double z, const double* x, std::size_t n,
                         double* f1, double* f2, std::uint32_t* id) {
    search_run(three, y, z, x, n, f1, f2, id);
}

}  // namespace cellular
