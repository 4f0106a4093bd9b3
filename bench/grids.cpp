// The grid forms over the grids a bake computes, beside the position-array
// form over the same samples, and stb_perlin_noise3 called once per point
// over 2^20 random points in [-100, 100]^3 as the yardstick: the counter
// per_sample is the time one sample takes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "registration.h"
#include "shadeops/shadeops.h"
#include "summary.h"
#include "support/samples.h"

#if SHADEOPS_HAVE_STB_PERLIN
#include <stb_perlin.h>
#endif

namespace bench {
namespace {

// A grid's axes, every axis at one step from -10, and its samples' dense
// positions for the position-array form.
template <class T>
struct Grid {
    Grid(std::size_t nx, std::size_t ny, std::size_t nz, T step) : axis{axis_of(nx, step), axis_of(ny, step), axis_of(nz, step)} {
        for (std::size_t k = 0; k < nz; ++k)
            for (std::size_t j = 0; j < ny; ++j)
                for (std::size_t i = 0; i < nx; ++i) {
                    dense[0].push_back(axis[0][i]);
                    dense[1].push_back(axis[1][j]);
                    dense[2].push_back(axis[2][k]);
                }
        out.resize(dense[0].size());
    }
    static std::vector<T> axis_of(std::size_t n, T step) {
        std::vector<T> a;
        for (std::size_t i = 0; i < n; ++i) a.push_back(T(-10) + static_cast<T>(i) * step);
        return a;
    }
    std::size_t size() const { return out.size(); }
    std::vector<T> axis[3];
    std::vector<T> dense[3];
    std::vector<T> out;
};

void add(const std::string& name, std::size_t samples, std::function<void()> call) {
    const std::string benchmark = "grid/" + name;
    auto* b = benchmark::RegisterBenchmark(benchmark.c_str(), [samples, call](benchmark::State& state) {
        for (auto _ : state) {
            call();
            benchmark::ClobberMemory();
        }
        state.counters["per_sample"] = benchmark::Counter(
            static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    });
    b->Unit(benchmark::kMillisecond);
    describe(b, benchmark, Work::Other);
}

}  // namespace

void register_grids() {
    static Grid<float> plane(1024, 1024, 1, 1.0f / 32);
    static Grid<float> volume(128, 128, 64, 1.0f / 16);
    static Grid<double> cells(128, 128, 64, 1.0 / 8);
    auto& p = plane;
    auto& v = volume;
    auto& c = cells;
    const std::size_t nx = 1024, vx = 128, vz = 64;
    add("noise2_grid", p.size(), [&p, nx] { shadeops_noise2_grid(p.axis[0].data(), nx, p.axis[1].data(), nx, p.out.data()); });
    add("noise2_points", p.size(), [&p] { shadeops_noise2(p.dense[0].data(), p.dense[1].data(), p.out.data(), p.size()); });
    add("noise3_grid", v.size(), [&v, vx, vz] {
        shadeops_noise3_grid(v.axis[0].data(), vx, v.axis[1].data(), vx, v.axis[2].data(), vz, v.out.data());
    });
    add("noise3_points", v.size(), [&v] {
        shadeops_noise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), v.out.data(), v.size());
    });
    add("snoise2_grid", p.size(), [&p, nx] { shadeops_snoise2_grid(p.axis[0].data(), nx, p.axis[1].data(), nx, p.out.data()); });
    add("snoise2_points", p.size(), [&p] { shadeops_snoise2(p.dense[0].data(), p.dense[1].data(), p.out.data(), p.size()); });
    add("snoise3_grid", v.size(), [&v, vx, vz] {
        shadeops_snoise3_grid(v.axis[0].data(), vx, v.axis[1].data(), vx, v.axis[2].data(), vz, v.out.data());
    });
    add("snoise3_points", v.size(), [&v] {
        shadeops_snoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), v.out.data(), v.size());
    });
    add("worley_f1_grid", c.size(), [&c, vx, vz] {
        shadeops_worley_grid(c.axis[0].data(), vx, c.axis[1].data(), vx, c.axis[2].data(), vz, c.out.data(), nullptr,
                             nullptr);
    });
    add("worley_f1_points", c.size(), [&c] {
        shadeops_worley(c.dense[0].data(), c.dense[1].data(), c.dense[2].data(), c.out.data(), nullptr, nullptr,
                        c.size());
    });
    // The rows' own forms: color improvednoise(point) and the cellular
    // singles, as a grid and at the same samples' positions.
    static std::vector<float> color(3 * v.size());
    add("improvednoise3_color_grid", v.size(), [&v, vx, vz] {
        shadeops_improvednoise3_grid(v.axis[0].data(), vx, v.axis[1].data(), vx, v.axis[2].data(), vz, 3,
                                     color.data());
    });
    add("improvednoise3_color_points", v.size(), [&v] {
        shadeops_improvednoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), 3, color.data(), v.size());
    });
    add("improvednoise3_points", v.size(), [&v] {
        shadeops_improvednoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), 1, v.out.data(), v.size());
    });
    add("cellularnoise_f1_grid", v.size(), [&v, vx, vz] {
        shadeops_cellularnoise_grid(v.axis[0].data(), vx, v.axis[1].data(), vx, v.axis[2].data(), vz, v.out.data(),
                                    nullptr, nullptr);
    });
    add("cellularnoise_f1_points", v.size(), [&v] {
        shadeops_cellularnoise(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), v.out.data(), nullptr, nullptr,
                               v.size());
    });
#if SHADEOPS_HAVE_STB_PERLIN
    static std::vector<float> random[3];
    testing_support::Samples samples(22);
    for (auto& a : random) {
        a.resize(std::size_t{1} << 20);
        for (float& x : a) x = samples.uniform(-100.0f, 100.0f);
    }
    static std::vector<float> out(std::size_t{1} << 20);
    add("stb_perlin_noise3", out.size(), [] {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = stb_perlin_noise3(random[0][i], random[1][i], random[2][i], 0, 0, 0);
    });
#endif
}

}  // namespace bench
