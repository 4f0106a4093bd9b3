// libshadeops for C++: the functions of shadeops.h in namespace shadeops,
// over pointer and length and, in C++20, over spans. Each returns what the C
// function returns: 0, or -1 for a null pointer that must be given while
// n > 0. The span forms also return -1, writing nothing, when the spans they
// are given differ in length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shadeops/shadeops.h"

#if __cplusplus >= 202002L && __has_include(<span>)
#include <span>
// Set only when the span overloads below exist. Code that must also build before C++20 can test it
// and fall back to the pointer forms.
#define SHADEOPS_HAVE_SPAN 1
#endif

namespace shadeops {

inline const char* version() { return shadeops_version(); }
// Asks the library in use at run time, so the number describes the code that draws the pattern,
// not the header the caller was built with.
inline int results_version() { return shadeops_results_version(); }

// The pointer forms pass their arguments on untouched, leaving the null and n == 0 rules to the C
// function. The span forms further down end in these calls, so both kinds of caller meet the same
// rules.
inline int noise1(const float* x, float* out, std::size_t n) { return shadeops_noise1(x, out, n); }
inline int noise2(const float* x, const float* y, float* out, std::size_t n) { return shadeops_noise2(x, y, out, n); }
inline int noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    return shadeops_noise3(x, y, z, out, n);
}
inline int noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    // The coordinates share one type, so the compiler does not notice a swapped pair; their order
    // has to follow the C function's by hand.
    return shadeops_noise4(x, y, z, w, out, n);
}

inline int pnoise1(const float* x, int px, float* out, std::size_t n) { return shadeops_pnoise1(x, px, out, n); }
inline int pnoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n) {
    // The periods are plain ints that hold for the whole call, and sit between the coordinates and
    // the output as in C.
    return shadeops_pnoise2(x, y, px, py, out, n);
}
inline int pnoise3(const float* x, const float* y, const float* z, int px, int py, int pz, float* out,
                   std::size_t n) {
    return shadeops_pnoise3(x, y, z, px, py, pz, out, n);
}
inline int pnoise4(const float* x, const float* y, const float* z, const float* w, int px, int py, int pz, int pw,
                   float* out, std::size_t n) {
    return shadeops_pnoise4(x, y, z, w, px, py, pz, pw, out, n);
}

inline int snoise1(const float* x, float* out, std::size_t n) { return shadeops_snoise1(x, out, n); }
inline int snoise2(const float* x, const float* y, float* out, std::size_t n) {
    return shadeops_snoise2(x, y, out, n);
}
inline int snoise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    return shadeops_snoise3(x, y, z, out, n);
}
inline int snoise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    return shadeops_snoise4(x, y, z, w, out, n);
}

// f2 and id may be null.
inline int worley(const double* x, const double* y, const double* z, double* f1, double* f2, std::uint32_t* id,
                  std::size_t n) {
    return shadeops_worley(x, y, z, f1, f2, id, n);
}

// dx and dy (and dz) are all null or all given.
inline int srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
                     std::size_t n) {
    // A dx without dy is not caught here; the C function answers it with -1.
    return shadeops_srdnoise2(x, y, angle, out, dx, dy, n);
}
inline int srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
                     float* dy, float* dz, std::size_t n) {
    // The result and the three derivatives are all float pointers, so a mix-up among them would
    // compile and fill the wrong arrays.
    return shadeops_srdnoise3(x, y, z, angle, out, dx, dy, dz, n);
}

#ifdef SHADEOPS_HAVE_SPAN
namespace detail {
// Whether every span has the length of the first.
template <class First, class... Rest>
constexpr bool same_length(const First& first, const Rest&... rest) {
    // The fold compares each further span with the first and stops at the first mismatch. Separate
    // template types let float and double spans, const or not, be compared together.
    return ((rest.size() == first.size()) && ...);
}
}  // namespace detail

using Floats = std::span<const float>;
using Out = std::span<float>;

inline int noise1(Floats x, Out out) {
    // The call with three arguments picks the pointer form, since a span form takes one argument
    // fewer, its length being part of the spans. Empty spans give n == 0, for which the C function
    // accepts null data. Only lengths are tested: the overlap rules of shadeops.h remain the
    // caller's to keep.
    return detail::same_length(x, out) ? noise1(x.data(), out.data(), x.size()) : -1;
}
inline int noise2(Floats x, Floats y, Out out) {
    return detail::same_length(x, y, out) ? noise2(x.data(), y.data(), out.data(), x.size()) : -1;
}
inline int noise3(Floats x, Floats y, Floats z, Out out) {
    return detail::same_length(x, y, z, out) ? noise3(x.data(), y.data(), z.data(), out.data(), x.size()) : -1;
}
inline int noise4(Floats x, Floats y, Floats z, Floats w, Out out) {
    // The output's length is tested along with the inputs', because x.size() entries are written
    // to it. With inputs of 8 and an output of 7 the result is -1 and nothing is written.
    return detail::same_length(x, y, z, w, out)
               ? noise4(x.data(), y.data(), z.data(), w.data(), out.data(), x.size())
               : -1;
}

inline int pnoise1(Floats x, int px, Out out) {
    // Only spans have lengths to compare; the period goes through unchecked, and below 1 it means
    // the plain 256-cell repeat.
    return detail::same_length(x, out) ? pnoise1(x.data(), px, out.data(), x.size()) : -1;
}
inline int pnoise2(Floats x, Floats y, int px, int py, Out out) {
    return detail::same_length(x, y, out) ? pnoise2(x.data(), y.data(), px, py, out.data(), x.size()) : -1;
}
inline int pnoise3(Floats x, Floats y, Floats z, int px, int py, int pz, Out out) {
    return detail::same_length(x, y, z, out)
               ? pnoise3(x.data(), y.data(), z.data(), px, py, pz, out.data(), x.size())
               : -1;
}
inline int pnoise4(Floats x, Floats y, Floats z, Floats w, int px, int py, int pz, int pw, Out out) {
    // Each period belongs to the coordinate in the same place, px to x through pw to w.
    return detail::same_length(x, y, z, w, out)
               ? pnoise4(x.data(), y.data(), z.data(), w.data(), px, py, pz, pw, out.data(), x.size())
               : -1;
}

inline int snoise1(Floats x, Out out) {
    return detail::same_length(x, out) ? snoise1(x.data(), out.data(), x.size()) : -1;
}
inline int snoise2(Floats x, Floats y, Out out) {
    return detail::same_length(x, y, out) ? snoise2(x.data(), y.data(), out.data(), x.size()) : -1;
}
inline int snoise3(Floats x, Floats y, Floats z, Out out) {
    return detail::same_length(x, y, z, out) ? snoise3(x.data(), y.data(), z.data(), out.data(), x.size()) : -1;
}
inline int snoise4(Floats x, Floats y, Floats z, Floats w, Out out) {
    return detail::same_length(x, y, z, w, out)
               ? snoise4(x.data(), y.data(), z.data(), w.data(), out.data(), x.size())
               : -1;
}

// An empty f2 or id span is an output not wanted.
inline int worley(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                  std::span<double> f1, std::span<double> f2 = {}, std::span<std::uint32_t> id = {}) {
    // The optional spans stay out of the fold, where an empty one would fail against a non-empty
    // x. With x of 8, an f2 of 0 or 8 passes and one of 7 gives -1.
    const bool lengths = detail::same_length(x, y, z, f1) && (f2.empty() || f2.size() == x.size()) &&
                         (id.empty() || id.size() == x.size());
    // Emptiness decides, not data(): an empty span may still hold a non-null pointer, and passing
    // that on would have the C function write through it.
    return lengths ? worley(x.data(), y.data(), z.data(), f1.data(), f2.empty() ? nullptr : f2.data(),
                            id.empty() ? nullptr : id.data(), x.size())
                   : -1;
}

// Empty derivative spans are derivatives not wanted.
inline int srdnoise2(Floats x, Floats y, Floats angle, Out out, Out dx = {}, Out dy = {}) {
    const bool none = dx.empty() && dy.empty();
    // x serves again as the reference length for the derivatives. With x of 8, a dx of 8 and an
    // empty dy make none false and the lengths unequal, so a half-given pair returns -1, in line
    // with the C rule of all or none.
    const bool lengths = detail::same_length(x, y, angle, out) && (none || detail::same_length(x, dx, dy));
    return lengths ? srdnoise2(x.data(), y.data(), angle.data(), out.data(), none ? nullptr : dx.data(),
                               none ? nullptr : dy.data(), x.size())
                   : -1;
}
inline int srdnoise3(Floats x, Floats y, Floats z, Floats angle, Out out, Out dx = {}, Out dy = {}, Out dz = {}) {
    // A single non-empty derivative span clears none, and then all three must match x: dx and dy
    // of 8 with dz left out give -1.
    const bool none = dx.empty() && dy.empty() && dz.empty();
    const bool lengths =
        detail::same_length(x, y, z, angle, out) && (none || detail::same_length(x, dx, dy, dz));
    return lengths ? srdnoise3(x.data(), y.data(), z.data(), angle.data(), out.data(),
                               none ? nullptr : dx.data(), none ? nullptr : dy.data(),
                               none ? nullptr : dz.data(), x.size())
                   : -1;
}
#endif

}  // namespace shadeops
