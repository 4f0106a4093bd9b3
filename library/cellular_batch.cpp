// The cellular basis over arrays, on every path: the cellular core's search
// for the two nearest points, position by position. That search already
// takes the points of eight cubes at a time in lanes, built for each
// instruction set; it is faster than a search with one position per lane,
// whose lanes wait for the lane that visits the most cubes.
#include "batch.h"
#include "cellular/each_search.h"

namespace batch {

void worley(const double* x, const double* y, const double* z, double* f1, double* f2, std::uint32_t* id,
            std::size_t n) {
    cellular::nearest_two_each(x, y, z, n, f1, f2, id);
}

}  // namespace batch
