// The search over arrays for x86-64 processors with AVX2, compiled as the
// AVX2 pair search is; called only where the processor has it.
#include "cellular/each_search.h"
#include "cellular/pair_lanes.h"

namespace cellular {

void each_search_avx2(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                      std::uint32_t* id) {
    search_each(x, y, z, n, f1, f2, id);
}

}  // namespace cellular
