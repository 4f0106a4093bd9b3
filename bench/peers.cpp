// Libraries users would pick instead, on the same inputs, used only through
// their public headers. A peer that was not found when the build was set up
// registers no benchmark; the summary names it and the package to install.
#include <cstdint>
#include <string>
#include <vector>

#include "inputs.h"
#include "registration.h"
#include "summary.h"

#if SHADEOPS_HAVE_STB_PERLIN
#include <stb_perlin.h>
#endif
#if SHADEOPS_HAVE_LIBNOISE
#include <libnoise/module/voronoi.h>
#include <libnoise/noisegen.h>
#endif

namespace bench {
namespace {

template <class Noise>
void call_peer(benchmark::State& state, Noise noise) {
    std::vector<double> out(kInputCount);
    size_t i = 0;
    for (auto _ : state) {
        const float* c = values() + i * kValuesPerInput;
        out[i] = noise(c[0], c[1], c[2]);
        i = next_input(i);
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations());
}

#if SHADEOPS_HAVE_STB_PERLIN
// The yardstick every speed is given against: one octave, no wrapping, called
// once per point from a loop over the 2^20 random points, the peer's code
// compiled at -O2 in a file of its own (stb_perlin.c). The figure is per
// point.
void stb_yardstick(benchmark::State& state) {
    const Points& p = random_points();
    std::vector<float> out(kPointCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPointCount; ++i) {
            out[i] = stb_perlin_noise3(p.axis[0][i], p.axis[1][i], p.axis[2][i], 0, 0, 0);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPointCount));
}
#endif

template <class Noise>
void add(const std::string& name, Work work, Noise noise) {
    const std::string benchmark = "peer/" + name;
    describe(benchmark::RegisterBenchmark(benchmark.c_str(), call_peer<Noise>, noise), benchmark, work, true);
}

}  // namespace

void register_peers() {
#if SHADEOPS_HAVE_STB_PERLIN
    describe(benchmark::RegisterBenchmark(kYardstick, stb_yardstick), kYardstick, Work::GradientNoise3, true,
             kPointCount);
#else
    missing_peer("stb_perlin", "libstb-dev");
#endif
#if SHADEOPS_HAVE_LIBNOISE
    add("libnoise_gradient", Work::GradientNoise3, [](double x, double y, double z) {
        return noise::GradientCoherentNoise3D(x, y, z, 0, noise::QUALITY_BEST);
    });
    static noise::module::Voronoi voronoi;
    voronoi.EnableDistance(true);
    add("libnoise_voronoi", Work::CellularDistance3,
        [](double x, double y, double z) { return voronoi.GetValue(x, y, z); });
#else
    missing_peer("libnoise", "libnoise-dev");
#endif
}

}  // namespace bench
