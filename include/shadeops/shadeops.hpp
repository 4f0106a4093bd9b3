// libshadeops for C++: the functions of shadeops.h in namespace shadeops,
// over pointer and length and, in C++20, over spans. Each of the position-
// array noises returns what the C function returns: 0, or -1 for a null
// pointer that must be given while n > 0. Their span forms also return -1,
// writing nothing, when the spans they are given differ in length.
//
// The grid forms, the rows' forms and the fractal sums (C++20 spans only)
// return nothing and throw std::invalid_argument with the status's sentence
// (shadeops_status_string) when the C function refuses its arguments, or
// when spans' lengths do not fit together (-6); then nothing is written. An
// empty optional output span is an output not wanted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "shadeops/shadeops.h"

#if __cplusplus >= 202002L && __has_include(<span>)
#include <span>
// Set only in C++20 mode with the span header present. Each span overload, alias and throwing
// function below sits behind it, so a C++17 caller gets just the pointer-and-length wrappers. It
// stays defined after this header, so including code can test it too.
#define SHADEOPS_HAVE_SPAN 1
#endif

namespace shadeops {

inline const char* version() { return shadeops_version(); }
// The string is static and never null, even for unknown codes, which is why check() below can
// build an exception message from it without testing it.
inline const char* status_string(int status) { return shadeops_status_string(status); }
// Compare this rather than version() when two machines must draw the same patterns, since it
// changes whenever a result bit does.
inline int results_version() { return shadeops_results_version(); }

// The pointer wrappers pass their arguments on unchanged and hand back the C status, so nothing
// throws here and the caller has to look at the return value. The span overloads share these names
// and end up calling them.
inline int noise1(const float* x, float* out, std::size_t n) { return shadeops_noise1(x, out, n); }
inline int noise2(const float* x, const float* y, float* out, std::size_t n) { return shadeops_noise2(x, y, out, n); }
inline int noise3(const float* x, const float* y, const float* z, float* out, std::size_t n) {
    return shadeops_noise3(x, y, z, out, n);
}
inline int noise4(const float* x, const float* y, const float* z, const float* w, float* out, std::size_t n) {
    return shadeops_noise4(x, y, z, w, out, n);
}

// Besides 0 and -1, the periodic wrappers can return -2 for a period below 1. Parameters are
// checked whatever the element count, so that happens with n at 0 as well.
inline int pnoise1(const float* x, int px, float* out, std::size_t n) { return shadeops_pnoise1(x, px, out, n); }
inline int pnoise2(const float* x, const float* y, int px, int py, float* out, std::size_t n) {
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
    // A mix of null and given derivatives is not sorted out here; the C function answers it with
    // -1.
    return shadeops_srdnoise2(x, y, angle, out, dx, dy, n);
}
inline int srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
                     float* dy, float* dz, std::size_t n) {
    return shadeops_srdnoise3(x, y, z, angle, out, dx, dy, dz, n);
}

#ifdef SHADEOPS_HAVE_SPAN
namespace detail {
// Whether every span has the length of the first.
template <class First, class... Rest>
constexpr bool same_length(const First& first, const Rest&... rest) {
    // Comparing each length with the first is enough, as equality carries over between the rest.
    // With a single span the fold is over nothing and gives true.
    return ((rest.size() == first.size()) && ...);
}
}  // namespace detail

using Floats = std::span<const float>;
using Out = std::span<float>;

// The C function takes one n for all its arrays, so the lengths have to be compared before they
// are reduced to x.size(). With 8 inputs and 7 outputs this returns -1 and the C function is never
// called. Empty spans agree at length 0, where null data pointers are allowed.
inline int noise1(Floats x, Out out) {
    // Passing data() and a size selects the pointer overload above, so this does not call itself.
    // The -1 has the value of SHADEOPS_NULL_POINTER; the throwing functions further down report a
    // length mismatch as -6 instead.
    return detail::same_length(x, out) ? noise1(x.data(), out.data(), x.size()) : -1;
}
inline int noise2(Floats x, Floats y, Out out) {
    return detail::same_length(x, y, out) ? noise2(x.data(), y.data(), out.data(), x.size()) : -1;
}
inline int noise3(Floats x, Floats y, Floats z, Out out) {
    return detail::same_length(x, y, z, out) ? noise3(x.data(), y.data(), z.data(), out.data(), x.size()) : -1;
}
inline int noise4(Floats x, Floats y, Floats z, Floats w, Out out) {
    return detail::same_length(x, y, z, w, out)
               ? noise4(x.data(), y.data(), z.data(), w.data(), out.data(), x.size())
               : -1;
}

inline int pnoise1(Floats x, int px, Out out) {
    return detail::same_length(x, out) ? pnoise1(x.data(), px, out.data(), x.size()) : -1;
}
// Lengths are judged before periods: spans that differ in length give -1 even when px or py is
// also below 1, and -2 appears only once the lengths agree.
inline int pnoise2(Floats x, Floats y, int px, int py, Out out) {
    return detail::same_length(x, y, out) ? pnoise2(x.data(), y.data(), px, py, out.data(), x.size()) : -1;
}
inline int pnoise3(Floats x, Floats y, Floats z, int px, int py, int pz, Out out) {
    return detail::same_length(x, y, z, out)
               ? pnoise3(x.data(), y.data(), z.data(), px, py, pz, out.data(), x.size())
               : -1;
}
inline int pnoise4(Floats x, Floats y, Floats z, Floats w, int px, int py, int pz, int pw, Out out) {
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
    // f1 is compared with the inputs and so cannot be left out while there are positions. f2 and
    // id are judged separately, so either may be given without the other.
    const bool lengths = detail::same_length(x, y, z, f1) && (f2.empty() || f2.size() == x.size()) &&
                         (id.empty() || id.size() == x.size());
    // An empty span may still hold a non-null pointer, for instance a zero-length piece of a
    // larger buffer. Passing that on would make the C function write x.size() entries through it,
    // so emptiness is turned into nullptr explicitly.
    return lengths ? worley(x.data(), y.data(), z.data(), f1.data(), f2.empty() ? nullptr : f2.data(),
                            id.empty() ? nullptr : id.data(), x.size())
                   : -1;
}

// Empty derivative spans are derivatives not wanted.
inline int srdnoise2(Floats x, Floats y, Floats angle, Out out, Out dx = {}, Out dy = {}) {
    // True only when both are empty, so a half-given pair falls through to the length comparison.
    // For 8 points with dx of 8 and dy empty, none is false, 0 differs from 8, and the result is
    // -1, the status the C function has for a partial set.
    const bool none = dx.empty() && dy.empty();
    const bool lengths = detail::same_length(x, y, angle, out) && (none || detail::same_length(x, dx, dy));
    return lengths ? srdnoise2(x.data(), y.data(), angle.data(), out.data(), none ? nullptr : dx.data(),
                               none ? nullptr : dy.data(), x.size())
                   : -1;
}
inline int srdnoise3(Floats x, Floats y, Floats z, Floats angle, Out out, Out dx = {}, Out dy = {}, Out dz = {}) {
    // As in two dimensions, the three derivatives stand or fall together: one non-empty span makes
    // none false, and then all three must have x's length.
    const bool none = dx.empty() && dy.empty() && dz.empty();
    const bool lengths =
        detail::same_length(x, y, z, angle, out) && (none || detail::same_length(x, dx, dy, dz));
    return lengths ? srdnoise3(x.data(), y.data(), z.data(), angle.data(), out.data(),
                               none ? nullptr : dx.data(), none ? nullptr : dy.data(),
                               none ? nullptr : dz.data(), x.size())
                   : -1;
}
namespace detail {
// Turns a C status into an exception: 0 returns normally, and anything else throws with the
// status's sentence. The numeric code itself is not kept, so a caller who needs it has to call the
// C function directly.
inline void check(int status) {
    if (status != SHADEOPS_OK) throw std::invalid_argument(shadeops_status_string(status));
}
// Goes through check() so that a mismatch found on the C++ side carries a sentence from the same
// table as the library's own refusals. Returning from here means the lengths fit, and callers rely
// on that before passing raw pointers on.
inline void check_lengths(bool fit) {
    if (!fit) check(SHADEOPS_LENGTH_MISMATCH);
}
template <class T>
T* or_null(std::span<T> s) {
    // The size decides, not the pointer, because an empty span can have a non-null data().
    return s.empty() ? nullptr : s.data();
}
// Whether an optional output is empty or has the length of the others.
template <class T>
bool optional_length(std::span<T> s, std::size_t length) {
    // For a length of 12, sizes 0 and 12 pass and 3 fails. For a length of 0 only an empty span
    // passes.
    return s.empty() || s.size() == length;
}
// The element count of a grid of these axes; a count beyond size_t is the
// C functions' -4.
template <class... Axes>
std::size_t grid_count(const Axes&... axes) {
    std::size_t count = 1;
    // Overflow is remembered rather than thrown at once, because a later axis of length 0 makes
    // the whole grid empty and valid. With 64-bit sizes, axes of 2^40, 2^40 and 0 clear this flag
    // at the second axis and still give a count of 0.
    bool fits = true;
    for (std::size_t length : {axes.size()...}) {
        // The division tests the product before it is formed, and the zero test keeps it from
        // dividing by 0. The multiplication below may then wrap, which is well defined for an
        // unsigned type, and the flag never returns to true.
        if (length != 0 && count > SIZE_MAX / length) fits = false;
        count *= length;
    }
    // Looks at the axis lengths and not at count, since a wrapped count can also be 0: 2^40 times
    // 2^40 is 0 in 64 bits. It must come before the overflow test so that an empty grid wins over
    // an overflowing one.
    if (((axes.size() == 0) || ...)) return 0;
    // Always throws when reached with an overflow, so a wrapped count never gets to the caller.
    if (!fits) check(SHADEOPS_COUNT_OVERFLOW);
    return count;
}
// An output of per singles per sample of a grid; a channel count the C
// function refuses is left for it to name.
template <class... Axes>
void check_grid_output(std::size_t output, int per, const Axes&... axes) {
    // Counting comes first, so an overflowing grid is reported as -4 even if the channel count is
    // wrong too.
    const std::size_t count = grid_count(axes...);
    // No output length can be right for another channel count, so the check is skipped. The C
    // function then returns -3 without writing, and the caller's check() throws that instead of a
    // misleading length mismatch.
    if (per != 1 && per != 3) return;
    // The bound keeps the multiplication from wrapping to a small number that an output could
    // match by accident; a count above it is thrown as a length mismatch. A 4 by 5 grid with per 3
    // needs exactly 60 singles, and a longer output is refused as well as a shorter one.
    check_lengths(count <= SIZE_MAX / 3 && output == count * static_cast<std::size_t>(per));
}
}  // namespace detail

// Grids (shadeops/grid.h): out holds the product of the axes' lengths.
inline void noise2_grid(Floats x, Floats y, Out out) {
    // The C grid functions receive the axis lengths but not the output's, so this is the only
    // place where a too short out is caught. It must run before the call. If an axis is empty, out
    // must be empty too.
    detail::check_grid_output(out.size(), 1, x, y);
    detail::check(shadeops_noise2_grid(x.data(), x.size(), y.data(), y.size(), out.data()));
}
inline void noise3_grid(Floats x, Floats y, Floats z, Out out) {
    // Axes of 4, 3 and 2 need 24 singles. With x fastest, sample (1, 2, 1) is at (1*3 + 2)*4 + 1 =
    // 21.
    detail::check_grid_output(out.size(), 1, x, y, z);
    detail::check(shadeops_noise3_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), out.data()));
}
inline void noise4_grid(Floats x, Floats y, Floats z, Floats w, Out out) {
    detail::check_grid_output(out.size(), 1, x, y, z, w);
    detail::check(shadeops_noise4_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), w.data(), w.size(),
                                       out.data()));
}
inline void pnoise2_grid(Floats x, Floats y, int px, int py, Out out) {
    // The periods are left to the C function, whose -2 becomes an exception in check(). An output
    // of the wrong length is therefore reported ahead of a bad period.
    detail::check_grid_output(out.size(), 1, x, y);
    detail::check(shadeops_pnoise2_grid(x.data(), x.size(), y.data(), y.size(), px, py, out.data()));
}
inline void pnoise3_grid(Floats x, Floats y, Floats z, int px, int py, int pz, Out out) {
    detail::check_grid_output(out.size(), 1, x, y, z);
    detail::check(shadeops_pnoise3_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), px, py, pz,
                                        out.data()));
}
inline void pnoise4_grid(Floats x, Floats y, Floats z, Floats w, int px, int py, int pz, int pw, Out out) {
    detail::check_grid_output(out.size(), 1, x, y, z, w);
    detail::check(shadeops_pnoise4_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), w.data(),
                                        w.size(), px, py, pz, pw, out.data()));
}
inline void snoise2_grid(Floats x, Floats y, Out out) {
    detail::check_grid_output(out.size(), 1, x, y);
    detail::check(shadeops_snoise2_grid(x.data(), x.size(), y.data(), y.size(), out.data()));
}
inline void snoise3_grid(Floats x, Floats y, Floats z, Out out) {
    detail::check_grid_output(out.size(), 1, x, y, z);
    detail::check(shadeops_snoise3_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), out.data()));
}
inline void snoise4_grid(Floats x, Floats y, Floats z, Floats w, Out out) {
    detail::check_grid_output(out.size(), 1, x, y, z, w);
    detail::check(shadeops_snoise4_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), w.data(),
                                        w.size(), out.data()));
}
inline void worley_grid(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                        std::span<double> f1, std::span<double> f2 = {}, std::span<std::uint32_t> id = {}) {
    // Once this returns, f1.size() is known to equal the grid's element count, so the next line
    // can measure f2 and id against it without multiplying the axes again.
    detail::check_grid_output(f1.size(), 1, x, y, z);
    detail::check_lengths(detail::optional_length(f2, f1.size()) && detail::optional_length(id, f1.size()));
    detail::check(shadeops_worley_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), f1.data(),
                                       detail::or_null(f2), detail::or_null(id)));
}
inline void srdnoise2_grid(Floats x, Floats y, float angle, Out out, Out dx = {}, Out dy = {}) {
    detail::check_grid_output(out.size(), 1, x, y);
    // Each derivative is checked alone, so dx without dy passes here. The C function then sees one
    // null pointer and one given, returns -1 on a grid that has elements, and check() throws.
    detail::check_lengths(detail::optional_length(dx, out.size()) && detail::optional_length(dy, out.size()));
    detail::check(shadeops_srdnoise2_grid(x.data(), x.size(), y.data(), y.size(), angle, out.data(),
                                          detail::or_null(dx), detail::or_null(dy)));
}
inline void srdnoise3_grid(Floats x, Floats y, Floats z, float angle, Out out, Out dx = {}, Out dy = {},
                           Out dz = {}) {
    detail::check_grid_output(out.size(), 1, x, y, z);
    // The same division of work as in two dimensions: lengths here, the all-or-none rule in the C
    // function.
    detail::check_lengths(detail::optional_length(dx, out.size()) && detail::optional_length(dy, out.size()) &&
                          detail::optional_length(dz, out.size()));
    detail::check(shadeops_srdnoise3_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), angle,
                                          out.data(), detail::or_null(dx), detail::or_null(dy), detail::or_null(dz)));
}

// The rows' own forms (shadeops/rows.h): out holds channels singles per
// element, 1 or 3.
namespace detail {
// The counterpart of check_grid_output for position arrays, with n taken from the inputs. 1000
// elements need 1000 singles for 1 channel and 3000 for 3; other channel counts pass through for
// the C function to refuse with -3.
inline void check_rows_output(std::size_t output, int channels, std::size_t n) {
    if (channels != 1 && channels != 3) return;
    check_lengths(n <= SIZE_MAX / 3 && output == n * static_cast<std::size_t>(channels));
}
}  // namespace detail

inline void improvednoise1(Floats x, int channels, Out out) {
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_improvednoise1(x.data(), channels, out.data(), x.size()));
}
inline void improvednoise2(Floats x, Floats y, int channels, Out out) {
    // The inputs must agree first, because x.size() serves as n for both: a shorter y would be
    // read past its end. The output is measured next, and the C function's own refusals come last.
    detail::check_lengths(detail::same_length(x, y));
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_improvednoise2(x.data(), y.data(), channels, out.data(), x.size()));
}
inline void improvednoise3(Floats x, Floats y, Floats z, int channels, Out out) {
    detail::check_lengths(detail::same_length(x, y, z));
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_improvednoise3(x.data(), y.data(), z.data(), channels, out.data(), x.size()));
}
inline void improvednoise4(Floats x, Floats y, Floats z, Floats w, int channels, Out out) {
    detail::check_lengths(detail::same_length(x, y, z, w));
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_improvednoise4(x.data(), y.data(), z.data(), w.data(), channels, out.data(), x.size()));
}
inline void simplexnoise1(Floats x, int channels, Out out) {
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_simplexnoise1(x.data(), channels, out.data(), x.size()));
}
inline void simplexnoise2(Floats x, Floats y, int channels, Out out) {
    // The same order as the improvednoise forms: inputs against one another, output against x,
    // then the call.
    detail::check_lengths(detail::same_length(x, y));
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_simplexnoise2(x.data(), y.data(), channels, out.data(), x.size()));
}
inline void simplexnoise3(Floats x, Floats y, Floats z, int channels, Out out) {
    detail::check_lengths(detail::same_length(x, y, z));
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_simplexnoise3(x.data(), y.data(), z.data(), channels, out.data(), x.size()));
}
inline void simplexnoise4(Floats x, Floats y, Floats z, Floats w, int channels, Out out) {
    detail::check_lengths(detail::same_length(x, y, z, w));
    detail::check_rows_output(out.size(), channels, x.size());
    detail::check(shadeops_simplexnoise4(x.data(), y.data(), z.data(), w.data(), channels, out.data(), x.size()));
}
inline void cellularnoise(Floats x, Floats y, Floats z, Out f1, Out f2 = {}, Out id = {}) {
    // There is no channel count here, as the results go to three separate arrays with one single
    // per element. f1 is required and must match the inputs; f2 and id may each be empty.
    detail::check_lengths(detail::same_length(x, y, z, f1) && detail::optional_length(f2, x.size()) &&
                          detail::optional_length(id, x.size()));
    detail::check(shadeops_cellularnoise(x.data(), y.data(), z.data(), f1.data(), detail::or_null(f2),
                                         detail::or_null(id), x.size()));
}

inline void improvednoise2_grid(Floats x, Floats y, int channels, Out out) {
    detail::check_grid_output(out.size(), channels, x, y);
    detail::check(shadeops_improvednoise2_grid(x.data(), x.size(), y.data(), y.size(), channels, out.data()));
}
inline void improvednoise3_grid(Floats x, Floats y, Floats z, int channels, Out out) {
    // The channels of a sample lie together, so a 2 by 2 by 2 grid with 3 channels needs 24
    // singles, the first three belonging to the first sample.
    detail::check_grid_output(out.size(), channels, x, y, z);
    detail::check(shadeops_improvednoise3_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), channels,
                                               out.data()));
}
inline void improvednoise4_grid(Floats x, Floats y, Floats z, Floats w, int channels, Out out) {
    detail::check_grid_output(out.size(), channels, x, y, z, w);
    detail::check(shadeops_improvednoise4_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), w.data(),
                                               w.size(), channels, out.data()));
}
inline void simplexnoise2_grid(Floats x, Floats y, int channels, Out out) {
    // With channels at 5, say, this returns without comparing any length, and the exception comes
    // from the call below.
    detail::check_grid_output(out.size(), channels, x, y);
    detail::check(shadeops_simplexnoise2_grid(x.data(), x.size(), y.data(), y.size(), channels, out.data()));
}
inline void simplexnoise3_grid(Floats x, Floats y, Floats z, int channels, Out out) {
    detail::check_grid_output(out.size(), channels, x, y, z);
    detail::check(shadeops_simplexnoise3_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), channels,
                                              out.data()));
}
inline void simplexnoise4_grid(Floats x, Floats y, Floats z, Floats w, int channels, Out out) {
    detail::check_grid_output(out.size(), channels, x, y, z, w);
    detail::check(shadeops_simplexnoise4_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), w.data(),
                                              w.size(), channels, out.data()));
}
inline void cellularnoise_grid(Floats x, Floats y, Floats z, Out f1, Out f2 = {}, Out id = {}) {
    detail::check_grid_output(f1.size(), 1, x, y, z);
    // f1 has just been matched to the grid's count, so its size stands in for that count.
    detail::check_lengths(detail::optional_length(f2, f1.size()) && detail::optional_length(id, f1.size()));
    detail::check(shadeops_cellularnoise_grid(x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), f1.data(),
                                              detail::or_null(f2), detail::or_null(id)));
}

// The fractal sums (shadeops/fractal.h), params as shadeops_fractal_defaults
// gives them with any field changed. An empty angle span is no angle array,
// which only the srdnoise sums need; an empty width span, or no width, the
// unfiltered sum.
inline void fractal(const shadeops_fractal_params& params, Floats x, Floats y, Floats z, Floats angle, Floats width,
                    Out out) {
    // An empty angle passes whatever the noise is. If params names a srdnoise sum over a non-empty
    // set of points, the C function meets the null angle and its -1 is thrown.
    detail::check_lengths(detail::same_length(x, y, z, out) && detail::optional_length(angle, x.size()) &&
                          detail::optional_length(width, x.size()));
    detail::check(shadeops_fractal(&params, x.data(), y.data(), z.data(), detail::or_null(angle),
                                   detail::or_null(width), out.data(), x.size()));
}
inline void fractal(const shadeops_fractal_params& params, Floats x, Floats y, Floats z, Out out) {
    // The two empty spans select the longer overload and mean no angles and no filtering. A
    // srdnoise sum over any points is therefore refused through this form.
    fractal(params, x, y, z, {}, {}, out);
}
inline void fractal_grid(const shadeops_fractal_params& params, Floats x, Floats y, Floats z, float angle,
                         std::optional<float> width, Out out) {
    detail::check_grid_output(out.size(), 1, x, y, z);
    // The pointer refers to this function's own copy of width, which lives until the call is over.
    // Presence decides and not the value, so a width of 0 still asks for the filtered form, while
    // std::nullopt gives the unfiltered one.
    detail::check(shadeops_fractal_grid(&params, x.data(), x.size(), y.data(), y.size(), z.data(), z.size(), angle,
                                        width ? &*width : nullptr, out.data()));
}
inline void fractal_grid(const shadeops_fractal_params& params, Floats x, Floats y, Floats z, Out out) {
    // A grid's angle is a plain number and cannot be missing, so unlike the short form of fractal
    // this one accepts srdnoise sums and takes them at angle 0.
    fractal_grid(params, x, y, z, 0.0f, std::nullopt, out);
}
#endif

}  // namespace shadeops
