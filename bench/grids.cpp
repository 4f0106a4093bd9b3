// The grid forms over the grids a bake computes, beside the position-array
// form over the same samples: the counter per_sample, and the summary's
// figure, is the time one sample takes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "registration.h"
#include "shadeops/shadeops.h"
#include "summary.h"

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
        // Once untimed: the grid is made, and the output's pages touched.
        call();
        for (auto _ : state) {
            call();
            benchmark::ClobberMemory();
        }
        state.counters["per_sample"] = benchmark::Counter(
            static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    });
    describe(b, benchmark, Work::Other, false, samples);
}

// The grids of the bake cases, made when first used.
Grid<float>& plane() {
    static Grid<float> g(1024, 1024, 1, 1.0f / 32);
    return g;
}
Grid<float>& volume() {
    static Grid<float> g(128, 128, 64, 1.0f / 16);
    return g;
}
Grid<double>& cells() {
    static Grid<double> g(128, 128, 64, 1.0 / 8);
    return g;
}

}  // namespace

void register_grids() {
    const std::size_t plane_samples = 1024 * 1024, volume_samples = 128 * 128 * 64;
    add("noise2_grid", plane_samples, [] {
        auto& p = plane();
        shadeops_noise2_grid(p.axis[0].data(), 1024, p.axis[1].data(), 1024, p.out.data());
    });
    add("noise2_points", plane_samples, [] {
        auto& p = plane();
        shadeops_noise2(p.dense[0].data(), p.dense[1].data(), p.out.data(), p.size());
    });
    add("noise3_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_noise3_grid(v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, v.out.data());
    });
    add("noise3_points", volume_samples, [] {
        auto& v = volume();
        shadeops_noise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), v.out.data(), v.size());
    });
    add("snoise2_grid", plane_samples, [] {
        auto& p = plane();
        shadeops_snoise2_grid(p.axis[0].data(), 1024, p.axis[1].data(), 1024, p.out.data());
    });
    add("snoise2_points", plane_samples, [] {
        auto& p = plane();
        shadeops_snoise2(p.dense[0].data(), p.dense[1].data(), p.out.data(), p.size());
    });
    add("snoise3_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_snoise3_grid(v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, v.out.data());
    });
    add("snoise3_points", volume_samples, [] {
        auto& v = volume();
        shadeops_snoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), v.out.data(), v.size());
    });
    add("worley_F1_grid", volume_samples, [] {
        auto& c = cells();
        shadeops_worley_grid(c.axis[0].data(), 128, c.axis[1].data(), 128, c.axis[2].data(), 64, c.out.data(),
                             nullptr, nullptr);
    });
    add("worley_F1_points", volume_samples, [] {
        auto& c = cells();
        shadeops_worley(c.dense[0].data(), c.dense[1].data(), c.dense[2].data(), c.out.data(), nullptr, nullptr,
                        c.size());
    });
    // The rows' own forms: color improvednoise(point) and the cellular
    // singles, as a grid and at the same samples' positions.
    static std::vector<float> color(3 * volume_samples);
    add("improvednoise3_color_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_improvednoise3_grid(v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, 3,
                                     color.data());
    });
    add("improvednoise3_color_points", volume_samples, [] {
        auto& v = volume();
        shadeops_improvednoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), 3, color.data(), v.size());
    });
    add("improvednoise3_points", volume_samples, [] {
        auto& v = volume();
        shadeops_improvednoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), 1, v.out.data(), v.size());
    });
    add("cellularnoise_F1_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_cellularnoise_grid(v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, v.out.data(),
                                    nullptr, nullptr);
    });
    add("cellularnoise_F1_points", volume_samples, [] {
        auto& v = volume();
        shadeops_cellularnoise(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), v.out.data(), nullptr, nullptr,
                               v.size());
    });
}

}  // namespace bench
