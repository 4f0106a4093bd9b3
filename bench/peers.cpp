// Libraries users would pick instead, on the same inputs, used only through
// their public headers. A peer that was not found when the build was set up
// registers no benchmark; the summary names it and the package to install.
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

template <class Noise>
void add(const std::string& name, Work work, Noise noise) {
    const std::string benchmark = "peer/" + name;
    describe(benchmark::RegisterBenchmark(benchmark.c_str(), call_peer<Noise>, noise), benchmark, work, true);
}

}  // namespace

void register_peers() {
#if SHADEOPS_HAVE_STB_PERLIN
    // One octave, no wrapping.
    add("stb_perlin_noise3", Work::GradientNoise3,
        [](float x, float y, float z) { return stb_perlin_noise3(x, y, z, 0, 0, 0); });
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
