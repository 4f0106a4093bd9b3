// The grid forms over the grids a bake computes, beside the position-array
// form over the same samples: the counter per_sample, and the summary's
// figure, is the time one sample takes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "inputs.h"
#include "registration.h"
#include "shadeops/shadeops.h"
#include "summary.h"

namespace bench {
namespace {

// A grid's axes, every axis at one step from -10, and its samples' dense
// positions for the position-array form.
template <class T>
struct Grid {
    Grid(std::size_t nx, std::size_t ny, std::size_t nz, T step) : Grid(axis_of(nx, step), axis_of(ny, step), axis_of(nz, step)) {}
    Grid(std::vector<T> x, std::vector<T> y, std::vector<T> z) : axis{std::move(x), std::move(y), std::move(z)} {
        const std::size_t nx = axis[0].size(), ny = axis[1].size(), nz = axis[2].size();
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
// A plane at the first 1024 of the shared random points' x and y, in their
// order: no run of samples in one cell to share.
Grid<float>& scattered() {
    static Grid<float> g(std::vector<float>(random_points().axis[0].begin(), random_points().axis[0].begin() + 1024),
                         std::vector<float>(random_points().axis[1].begin(), random_points().axis[1].begin() + 1024),
                         std::vector<float>{random_points().axis[2][0]});
    return g;
}
// 16-sample rows at steps that cross a simplex cell every few samples.
Grid<float>& short_rows() {
    static Grid<float> g(16, 512, 128, 0.37f);
    return g;
}
// Rows shorter than half a group of vectors, which the lattice grid kernels
// lay end to end: 7, 3 and 1 samples. The simplex grids take the rows of 7,
// shorter than a vector, in blocks of positions.
Grid<float>& rows_of_7() {
    static Grid<float> g(7, 512, 256, 0.37f);
    return g;
}
Grid<float>& rows_of_3() {
    static Grid<float> g(3, 512, 683, 0.37f);
    return g;
}
Grid<float>& rows_of_1() {
    static Grid<float> g(1, 512, 2048, 0.37f);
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
    // Grids that share little: rows of 16 samples of snoise3 crossing cells
    // every few, which run without blocks of positions, and rows of 7, which
    // take them; the 4-D simplex and the rotating noise; and noise3's rows
    // of 7, 3 and 1, laid end to end.
    add("snoise3_short_rows_grid", volume_samples, [] {
        auto& s = short_rows();
        shadeops_snoise3_grid(s.axis[0].data(), 16, s.axis[1].data(), 512, s.axis[2].data(), 128, s.out.data());
    });
    add("snoise3_short_rows_points", volume_samples, [] {
        auto& s = short_rows();
        shadeops_snoise3(s.dense[0].data(), s.dense[1].data(), s.dense[2].data(), s.out.data(), s.size());
    });
    const std::size_t rows_of_7_samples = 7 * 512 * 256;
    add("snoise3_rows7_grid", rows_of_7_samples, [] {
        auto& s = rows_of_7();
        shadeops_snoise3_grid(s.axis[0].data(), 7, s.axis[1].data(), 512, s.axis[2].data(), 256, s.out.data());
    });
    add("snoise3_rows7_points", rows_of_7_samples, [] {
        auto& s = rows_of_7();
        shadeops_snoise3(s.dense[0].data(), s.dense[1].data(), s.dense[2].data(), s.out.data(), s.size());
    });
    add("noise3_rows7_grid", rows_of_7_samples, [] {
        auto& s = rows_of_7();
        shadeops_noise3_grid(s.axis[0].data(), 7, s.axis[1].data(), 512, s.axis[2].data(), 256, s.out.data());
    });
    add("noise3_rows7_points", rows_of_7_samples, [] {
        auto& s = rows_of_7();
        shadeops_noise3(s.dense[0].data(), s.dense[1].data(), s.dense[2].data(), s.out.data(), s.size());
    });
    const std::size_t rows_of_3_samples = 3 * 512 * 683;
    add("noise3_rows3_grid", rows_of_3_samples, [] {
        auto& s = rows_of_3();
        shadeops_noise3_grid(s.axis[0].data(), 3, s.axis[1].data(), 512, s.axis[2].data(), 683, s.out.data());
    });
    add("noise3_rows3_points", rows_of_3_samples, [] {
        auto& s = rows_of_3();
        shadeops_noise3(s.dense[0].data(), s.dense[1].data(), s.dense[2].data(), s.out.data(), s.size());
    });
    const std::size_t rows_of_1_samples = 512 * 2048;
    add("noise3_rows1_grid", rows_of_1_samples, [] {
        auto& s = rows_of_1();
        shadeops_noise3_grid(s.axis[0].data(), 1, s.axis[1].data(), 512, s.axis[2].data(), 2048, s.out.data());
    });
    add("noise3_rows1_points", rows_of_1_samples, [] {
        auto& s = rows_of_1();
        shadeops_noise3(s.dense[0].data(), s.dense[1].data(), s.dense[2].data(), s.out.data(), s.size());
    });
    static const float w = 0.5f;
    add("snoise4_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_snoise4_grid(v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, &w, 1,
                              v.out.data());
    });
    static std::vector<float> w_dense(volume_samples, w);
    add("snoise4_points", volume_samples, [] {
        auto& v = volume();
        shadeops_snoise4(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), w_dense.data(), v.out.data(),
                         v.size());
    });
    add("srdnoise3_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_srdnoise3_grid(v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, 0.5f,
                                v.out.data(), nullptr, nullptr, nullptr);
    });
    static std::vector<float> angles(volume_samples, 0.5f);
    add("srdnoise3_points", volume_samples, [] {
        auto& v = volume();
        shadeops_srdnoise3(v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), angles.data(), v.out.data(),
                           nullptr, nullptr, nullptr, v.size());
    });
    // The 6-octave improvednoise fbm, its octaves' runs in an x cell 16, 8,
    // 4, 2, 1 and 1/2 samples long.
    static const shadeops_fractal_params fbm6 = [] {
        shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
        p.octaves = 6;
        return p;
    }();
    add("improvednoise_fbm6_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_fractal_grid(&fbm6, v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, 0.0f,
                              nullptr, v.out.data());
    });
    add("improvednoise_fbm6_points", volume_samples, [] {
        auto& v = volume();
        shadeops_fractal(&fbm6, v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), nullptr, nullptr,
                         v.out.data(), v.size());
    });
    add("improvednoise_fbm6_scattered_grid", plane_samples, [] {
        auto& p = scattered();
        shadeops_fractal_grid(&fbm6, p.axis[0].data(), 1024, p.axis[1].data(), 1024, p.axis[2].data(), 1, 0.0f,
                              nullptr, p.out.data());
    });
    add("improvednoise_fbm6_scattered_points", plane_samples, [] {
        auto& p = scattered();
        shadeops_fractal(&fbm6, p.dense[0].data(), p.dense[1].data(), p.dense[2].data(), nullptr, nullptr,
                         p.out.data(), p.size());
    });
    // The 6-octave cellular fbm on the same grid, whose octaves' grids share
    // their cubes' feature points while their runs in a cube last.
    static const shadeops_fractal_params cellular6 = [] {
        shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_CELLULARNOISE);
        p.octaves = 6;
        return p;
    }();
    add("cellularnoise_fbm6_grid", volume_samples, [] {
        auto& v = volume();
        shadeops_fractal_grid(&cellular6, v.axis[0].data(), 128, v.axis[1].data(), 128, v.axis[2].data(), 64, 0.0f,
                              nullptr, v.out.data());
    });
    add("cellularnoise_fbm6_points", volume_samples, [] {
        auto& v = volume();
        shadeops_fractal(&cellular6, v.dense[0].data(), v.dense[1].data(), v.dense[2].data(), nullptr, nullptr,
                         v.out.data(), v.size());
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
    // The cellular grid over the scattered plane's axes as doubles: x
    // changes cube at almost every sample, so its samples are searched one
    // by one.
    static const auto scattered_cells = []() -> Grid<double>& {
        static Grid<double> g = [] {
            const auto& a = scattered().axis;
            return Grid<double>({a[0].begin(), a[0].end()}, {a[1].begin(), a[1].end()}, {a[2].begin(), a[2].end()});
        }();
        return g;
    };
    add("worley_F1_scattered_grid", plane_samples, [] {
        auto& c = scattered_cells();
        shadeops_worley_grid(c.axis[0].data(), 1024, c.axis[1].data(), 1024, c.axis[2].data(), 1, c.out.data(),
                             nullptr, nullptr);
    });
    add("worley_F1_scattered_points", plane_samples, [] {
        auto& c = scattered_cells();
        shadeops_worley(c.dense[0].data(), c.dense[1].data(), c.dense[2].data(), c.out.data(), nullptr, nullptr,
                        c.size());
    });
    // Grids whose x axis changes cell at every sample, made when first used:
    // noise3 at step 1.37 on every axis, and noise4 in rows of 32 at step
    // 1.37, the other axes at 0.73.
    static const auto coarse = []() -> Grid<float>& {
        static Grid<float> g(128, 128, 64, 1.37f);
        return g;
    };
    add("noise3_step1.37_grid", volume_samples, [] {
        auto& g = coarse();
        shadeops_noise3_grid(g.axis[0].data(), 128, g.axis[1].data(), 128, g.axis[2].data(), 64, g.out.data());
    });
    add("noise3_step1.37_points", volume_samples, [] {
        auto& g = coarse();
        shadeops_noise3(g.dense[0].data(), g.dense[1].data(), g.dense[2].data(), g.out.data(), g.size());
    });
    struct Rows4 {
        std::vector<float> axis[4], dense[4], out;
    };
    static const auto rows4 = []() -> Rows4& {
        static Rows4 g = [] {
            Rows4 r;
            const std::size_t n[4] = {32, 64, 32, 16};
            for (int k = 0; k < 4; ++k) r.axis[k] = Grid<float>::axis_of(n[k], k == 0 ? 1.37f : 0.73f);
            for (float w : r.axis[3])
                for (float z : r.axis[2])
                    for (float y : r.axis[1])
                        for (float x : r.axis[0]) {
                            const float c[4] = {x, y, z, w};
                            for (int k = 0; k < 4; ++k) r.dense[k].push_back(c[k]);
                        }
            r.out.resize(r.dense[0].size());
            return r;
        }();
        return g;
    };
    const std::size_t rows4_samples = 32 * 64 * 32 * 16;
    add("noise4_rows32_grid", rows4_samples, [] {
        auto& g = rows4();
        shadeops_noise4_grid(g.axis[0].data(), 32, g.axis[1].data(), 64, g.axis[2].data(), 32, g.axis[3].data(), 16,
                             g.out.data());
    });
    add("noise4_rows32_points", rows4_samples, [] {
        auto& g = rows4();
        shadeops_noise4(g.dense[0].data(), g.dense[1].data(), g.dense[2].data(), g.dense[3].data(), g.out.data(),
                        g.out.size());
    });
}

}  // namespace bench
