// The row search for every processor of the architecture.
#include "cellular/row_lanes.h"

namespace cellular {

void run_search_baseline(Column* const (&three)[3], const Columns& row, const double* x, const Run& run, double* f1,
                         double* f2, std::uint32_t* id) {
    search_run(three, row, x, run, f1, f2, id);
}

void scattered_search_baseline(const Columns& row, const double* x, const AxisPlace* placed, std::size_t n, double* f1,
                         double* f2, std::uint32_t* id) {
    search_scattered(row, x, placed, n, f1, f2, id);
}

}  // namespace cellular
