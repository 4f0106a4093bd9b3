// Every batch function of the library over fixed inputs, one line per
// function: its name and a hash of its outputs' bits. Builds of the library
// that give the same lines give the same results.
#include <shadeops/shadeops.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Not a multiple of any vector width, so the remainder loops run too.
constexpr std::size_t kCount = 4099;

// Whole numbers over a power of two: exact in any build, whatever it contracts.
std::vector<float> coordinates(int step, int span) {
    std::vector<float> v(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        const long whole = static_cast<long>(i) * step % span - span / 2;
        // The quotient is exact: whole stays far below 2^24, and dividing by 256 only changes the
        // exponent. The remainder is centred on zero by half the span, so both signs occur: with
        // step 7919 and span 20011, element 1 is 7919 - 10005 = -2086, which gives -8.1484375.
        v[i] = static_cast<float>(whole) / 256.0f;
    }
    return v;
}

template <class T>
std::uint64_t hash_of(std::uint64_t h, const std::vector<T>& values) {
    // The bytes are hashed as they lie in memory, so 0 and -0 differ and so do two NaNs with
    // different bits. The product wraps modulo 2^64, and each byte is mixed in before multiplying,
    // so the order of the values counts as well.
    for (const T& value : values) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211u;
    }
    return h;
}

// The library call stands in the argument list as status and the outputs come by reference, so the
// call has filled them by the time the body hashes them. The fold runs left to right, chaining one
// hash through all outputs: swapping two outputs changes the line.
template <class... V>
void line(const char* name, int status, const V&... outputs) {
    std::uint64_t h = 14695981039346656037u;
    ((h = hash_of(h, outputs)), ...);
    std::printf("%s %d %016llx\n", name, status, static_cast<unsigned long long>(h));
}

}  // namespace

int main() {
    const std::vector<float> x = coordinates(7919, 20011), y = coordinates(104729, 16411),
                             z = coordinates(1299709, 12007), w = coordinates(15485863, 9001),
                             angle = coordinates(179424673, 3217);
    // These arrays are shared by the calls below. A call that fails without writing leaves the
    // previous results to be hashed, and then the printed status is what tells the lines apart.
    std::vector<float> out(kCount), dx(kCount), dy(kCount), dz(kCount);
    const std::size_t n = kCount;

    line("noise1", shadeops_noise1(x.data(), out.data(), n), out);
    line("noise2", shadeops_noise2(x.data(), y.data(), out.data(), n), out);
    line("noise3", shadeops_noise3(x.data(), y.data(), z.data(), out.data(), n), out);
    line("noise4", shadeops_noise4(x.data(), y.data(), z.data(), w.data(), out.data(), n), out);
    line("pnoise1", shadeops_pnoise1(x.data(), 5, out.data(), n), out);
    line("pnoise2", shadeops_pnoise2(x.data(), y.data(), 5, 7, out.data(), n), out);
    line("pnoise3", shadeops_pnoise3(x.data(), y.data(), z.data(), 5, 7, 3, out.data(), n), out);
    line("pnoise4", shadeops_pnoise4(x.data(), y.data(), z.data(), w.data(), 5, 7, 3, 4, out.data(), n), out);
    line("snoise1", shadeops_snoise1(x.data(), out.data(), n), out);
    line("snoise2", shadeops_snoise2(x.data(), y.data(), out.data(), n), out);
    line("snoise3", shadeops_snoise3(x.data(), y.data(), z.data(), out.data(), n), out);
    line("snoise4", shadeops_snoise4(x.data(), y.data(), z.data(), w.data(), out.data(), n), out);
    line("srdnoise2", shadeops_srdnoise2(x.data(), y.data(), angle.data(), out.data(), dx.data(), dy.data(), n),
         out, dx, dy);
    line("srdnoise3",
         shadeops_srdnoise3(x.data(), y.data(), z.data(), angle.data(), out.data(), dx.data(), dy.data(), dz.data(),
                            n),
         out, dx, dy, dz);

    // Widening float to double is exact, so these inputs are as fixed as the float ones.
    const std::vector<double> cx(x.begin(), x.end()), cy(y.begin(), y.end()), cz(z.begin(), z.end());
    std::vector<double> f1(kCount), f2(kCount);
    std::vector<std::uint32_t> id(kCount);
    line("worley", shadeops_worley(cx.data(), cy.data(), cz.data(), f1.data(), f2.data(), id.data(), n), f1, f2, id);

    // The rows' forms, three channels interleaved.
    std::vector<float> rgb(3 * kCount);
    line("improvednoise3", shadeops_improvednoise3(x.data(), y.data(), z.data(), 3, rgb.data(), n), rgb);
    line("simplexnoise4", shadeops_simplexnoise4(x.data(), y.data(), z.data(), w.data(), 3, rgb.data(), n), rgb);
    line("cellularnoise", shadeops_cellularnoise(x.data(), y.data(), z.data(), out.data(), dx.data(), dy.data(), n),
         out, dx, dy);

    // The grid forms over the first elements of the inputs.
    constexpr std::size_t nx = 23, ny = 11, nz = 4, nw = 3;
    // Sized for the largest grid, 23 * 11 * 4 * 3 = 3036 samples. The smaller grids below fill
    // only the front of it (1012 for three axes, 253 for two) while the whole vector is hashed, so
    // values left by earlier calls count and the order of the calls is part of the output.
    std::vector<float> grid(nx * ny * nz * nw);
    line("noise4_grid", shadeops_noise4_grid(x.data(), nx, y.data(), ny, z.data(), nz, w.data(), nw, grid.data()),
         grid);
    line("pnoise3_grid", shadeops_pnoise3_grid(x.data(), nx, y.data(), ny, z.data(), nz, 5, 7, 3, grid.data()), grid);
    line("snoise2_grid", shadeops_snoise2_grid(x.data(), nx, y.data(), ny, grid.data()), grid);
    std::vector<double> g1(nx * ny * nz), g2(nx * ny * nz);
    std::vector<std::uint32_t> gid(nx * ny * nz);
    line("worley_grid",
         shadeops_worley_grid(cx.data(), nx, cy.data(), ny, cz.data(), nz, g1.data(), g2.data(), gid.data()), g1, g2,
         gid);
    // Three channels for 1012 samples take 3036 of the 12297 floats in rgb; the rest still holds
    // what simplexnoise4 wrote.
    line("simplexnoise3_grid",
         shadeops_simplexnoise3_grid(x.data(), nx, y.data(), ny, z.data(), nz, 3, rgb.data()), rgb);

    // A fractal sum over each noise.
    const int sums[][2] = {{SHADEOPS_WARP, SHADEOPS_IMPROVEDNOISE},
                           {SHADEOPS_RIDGED, SHADEOPS_SIMPLEXNOISE},
                           {SHADEOPS_TURBULENCE, SHADEOPS_SRDNOISE},
                           {SHADEOPS_EDGES, SHADEOPS_CELLULARNOISE}};
    // The four sums print under the same two names, so their lines are told apart by position
    // alone. The null argument stands for the widths, which makes these sums unfiltered.
    for (const auto& sum : sums) {
        const shadeops_fractal_params p = shadeops_fractal_defaults(sum[0], sum[1]);
        line("fractal", shadeops_fractal(&p, x.data(), y.data(), z.data(), angle.data(), nullptr, out.data(), n), out);
        line("fractal_grid",
             shadeops_fractal_grid(&p, x.data(), nx, y.data(), ny, z.data(), nz, 0.25f, nullptr, grid.data()), grid);
    }
    // The exit status says nothing about the calls; a refused one shows in the status on its line.
    return 0;
}
