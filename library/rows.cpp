// The improvednoise and simplexnoise rows over arrays: the batch noise of
// each block of samples, remapped, with channels 1 and 2 computed at the
// shifted coordinates.
#include <algorithm>

#include "batch.h"
#include "channels.h"
#include "shadeops/shadeops.h"
#include "status.h"

namespace {

using channels::kBlock;

// Noise(axes, out, n) is a batch noise of Dim coordinates.
template <int Dim, class Noise>
void rows(const float* const (&axis)[Dim], int count, float* out, std::size_t n, Noise noise) {
    // The last block is cut to what is left: for n = 2 * kBlock + 5 the blocks hold kBlock, kBlock
    // and 5 samples. With n = 0 nothing is read or written.
    for (std::size_t first = 0; first < n; first += kBlock) {
        const std::size_t m = std::min(kBlock, n - first);
        const float* at[Dim];
        for (int a = 0; a < Dim; ++a) at[a] = axis[a] + first;
        // A single channel needs no scratch space: the noise is written straight to out and
        // remapped in place. Any other count is handled as three channels.
        if (count == 1) {
            noise(at, out + first, m);
            channels::remap(out + first, m);
            continue;
        }
        // The three channels are computed apart, each in its own row, and then woven into out.
        // Each sample takes three floats there, so the block that starts at sample 256 is written
        // from out[768] on.
        float value[3][kBlock];
        channels::three_channels<Dim>(at, m, noise, value);
        channels::interleave(value, 0, m, out + 3 * first);
    }
}

template <int Dim, class Noise>
int checked_rows(const float* const (&axis)[Dim], int count, float* out, std::size_t n, Noise noise) {
    // One null axis or a null out makes given false. The pointers are only compared here; the
    // arrays are read inside the function handed to status::run, together with the result of the
    // channel check.
    bool given = out != nullptr;
    for (const float* a : axis) given = given && a != nullptr;
    return status::run(n, given, channels::check(count, n), [&] { rows<Dim>(axis, count, out, n, noise); });
}

using A = const float* const*;

}  // namespace

extern "C" {

// The lambda spreads the array of block pointers into the separate arguments of the batch
// function. It captures nothing and may index only as many axes as the template argument states,
// here a[0] alone.
int shadeops_improvednoise1(const float* x, int channels, float* out, size_t n) {
    return checked_rows<1>({x}, channels, out, n, [](A a, float* o, std::size_t m) { batch::noise1(a[0], o, m); });
}
int shadeops_improvednoise2(const float* x, const float* y, int channels, float* out, size_t n) {
    return checked_rows<2>({x, y}, channels, out, n,
                           [](A a, float* o, std::size_t m) { batch::noise2(a[0], a[1], o, m); });
}
int shadeops_improvednoise3(const float* x, const float* y, const float* z, int channels, float* out, size_t n) {
    return checked_rows<3>({x, y, z}, channels, out, n,
                           [](A a, float* o, std::size_t m) { batch::noise3(a[0], a[1], a[2], o, m); });
}
int shadeops_improvednoise4(const float* x, const float* y, const float* z, const float* w, int channels,
                            float* out, size_t n) {
    return checked_rows<4>({x, y, z, w}, channels, out, n,
                           [](A a, float* o, std::size_t m) { batch::noise4(a[0], a[1], a[2], a[3], o, m); });
}

// The simplex entry points differ from those above only in the batch function called, so checks,
// blocks and channel layout stay the same for both families.
int shadeops_simplexnoise1(const float* x, int channels, float* out, size_t n) {
    return checked_rows<1>({x}, channels, out, n, [](A a, float* o, std::size_t m) { batch::snoise1(a[0], o, m); });
}
int shadeops_simplexnoise2(const float* x, const float* y, int channels, float* out, size_t n) {
    return checked_rows<2>({x, y}, channels, out, n,
                           [](A a, float* o, std::size_t m) { batch::snoise2(a[0], a[1], o, m); });
}
int shadeops_simplexnoise3(const float* x, const float* y, const float* z, int channels, float* out, size_t n) {
    return checked_rows<3>({x, y, z}, channels, out, n,
                           [](A a, float* o, std::size_t m) { batch::snoise3(a[0], a[1], a[2], o, m); });
}
int shadeops_simplexnoise4(const float* x, const float* y, const float* z, const float* w, int channels,
                           float* out, size_t n) {
    return checked_rows<4>({x, y, z, w}, channels, out, n,
                           [](A a, float* o, std::size_t m) { batch::snoise4(a[0], a[1], a[2], a[3], o, m); });
}

}  // extern "C"
