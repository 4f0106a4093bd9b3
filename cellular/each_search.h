// The pair search over arrays of positions, each searched on its own, with
// the loop compiled with the search for every instruction set, so that no
// position pays for a call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cellular/pair_search.h"

namespace cellular {

// For each i, nearest_two of (x[i], y[i], z[i]): F1 in f1[i], and F2 in
// f2[i] and the nearest identifier in id[i] where they are not null. A
// position with a coordinate that is not finite gets NaN distances and the
// identifier 0. Every input of a position is read before its outputs are
// written, so an output may be an input array.
typedef void (*EachSearch)(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                           std::uint32_t* id);
void each_search_baseline(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                          std::uint32_t* id);
#if defined(__x86_64__)
void each_search_avx2(const double* x, const double* y, const double* z, std::size_t n, double* f1, double* f2,
                      std::uint32_t* id);
#endif

inline void nearest_two_each(const double* x, const double* y, const double* z, std::size_t n, double* f1,
                             double* f2, std::uint32_t* id) {
#if defined(__x86_64__)
    if (pair_search() == pair_search_avx2) return each_search_avx2(x, y, z, n, f1, f2, id);
#endif
    each_search_baseline(x, y, z, n, f1, f2, id);
}

}  // namespace cellular
