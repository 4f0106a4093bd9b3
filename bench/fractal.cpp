// The fractal sums of the library over the 2^20 random 3-D points of the
// batch benchmarks and the stb_perlin_noise3 yardstick, beside the bare batch
// noise of each family over the same points (the periodic noise for the
// periodic sum) and stb_perlin's own fbm: a sum
// should cost at most 1.1 times its octaves (plus 3 for warp's displacement)
// times its bare noise. Every figure is per point.
#include <string>
#include <vector>

#include "inputs.h"
#include "registration.h"
#include "shadeops/shadeops.h"
#include "summary.h"

#if SHADEOPS_HAVE_STB_PERLIN
extern "C" void stb_perlin_fbm_batch(const float* x, const float* y, const float* z, float* out, size_t n);
#endif

namespace bench {
namespace {

constexpr std::size_t kPoints = kPointCount;

// The shared points, an angle per point from [-100, 100) (srdnoise), a width
// that keeps every octave of a 6-octave sum but the last (filtered), and room
// for the results.
struct Arrays {
    Arrays() : out(kPoints), f2(kPoints), width(kPoints, 0.01f) {}
    const float* x = random_points().axis[0].data();
    const float* y = random_points().axis[1].data();
    const float* z = random_points().axis[2].data();
    const float* angle = random_points().axis[4].data();
    std::vector<float> out, f2, width;
};

Arrays& arrays() {
    static Arrays p;
    return p;
}

template <class Call>
void add(const std::string& name, Call call, bool peer = false) {
    const std::string benchmark = "fractal/" + name;
    auto* b = benchmark::RegisterBenchmark(benchmark.c_str(), [call](benchmark::State& state) {
        Arrays& p = arrays();
        for (auto _ : state) {
            call(p);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPoints));
    });
    describe(b, benchmark, Work::Points3, peer, kPoints);
}

void add_sum(const std::string& name, int kind, int noise, bool filtered = false) {
    shadeops_fractal_params params = shadeops_fractal_defaults(kind, noise);
    params.octaves = 6;
    add(name, [params, filtered](Arrays& p) {
        shadeops_fractal(&params, p.x, p.y, p.z, p.angle,
                         filtered ? p.width.data() : nullptr, p.out.data(), kPoints);
    });
}

}  // namespace

void register_fractal() {
#if SHADEOPS_HAVE_STB_PERLIN
    add("stb_perlin_fbm_noise3", [](Arrays& p) { stb_perlin_fbm_batch(p.x, p.y, p.z, p.out.data(), kPoints); }, true);
#endif
    add("noise3", [](Arrays& p) { shadeops_noise3(p.x, p.y, p.z, p.out.data(), kPoints); });
    add("pnoise3", [](Arrays& p) { shadeops_pnoise3(p.x, p.y, p.z, 16, 16, 16, p.out.data(), kPoints); });
    add("snoise3", [](Arrays& p) { shadeops_snoise3(p.x, p.y, p.z, p.out.data(), kPoints); });
    add("srdnoise3", [](Arrays& p) {
        shadeops_srdnoise3(p.x, p.y, p.z, p.angle, p.out.data(), nullptr, nullptr, nullptr,
                           kPoints);
    });
    add("cellularnoise_F1", [](Arrays& p) {
        shadeops_cellularnoise(p.x, p.y, p.z, p.out.data(), nullptr, nullptr, kPoints);
    });
    add("cellularnoise_F1_F2", [](Arrays& p) {
        shadeops_cellularnoise(p.x, p.y, p.z, p.out.data(), p.f2.data(), nullptr, kPoints);
    });
    const struct {
        const char* name;
        int noise;
        int kinds[4];
    } families[] = {
        {"improvednoise", SHADEOPS_IMPROVEDNOISE, {SHADEOPS_FBM, SHADEOPS_TURBULENCE, SHADEOPS_RIDGED, SHADEOPS_WARP}},
        {"simplexnoise", SHADEOPS_SIMPLEXNOISE, {SHADEOPS_FBM, SHADEOPS_TURBULENCE, SHADEOPS_RIDGED, SHADEOPS_WARP}},
        {"srdnoise", SHADEOPS_SRDNOISE, {SHADEOPS_FBM, SHADEOPS_TURBULENCE, SHADEOPS_RIDGED, -1}},
        {"cellularnoise", SHADEOPS_CELLULARNOISE, {SHADEOPS_FBM, SHADEOPS_EDGES, -1, -1}},
    };
    const char* const kinds[] = {"fbm", "turbulence", "ridged", "warp", "edges"};
    for (const auto& f : families) {
        for (int kind : f.kinds) {
            if (kind >= 0) add_sum(std::string(f.name) + "_" + kinds[kind] + "6", kind, f.noise);
        }
    }
    add_sum("improvednoise_fbm6_filtered", SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE, true);
    shadeops_fractal_params periodic = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
    periodic.octaves = 6;
    periodic.period[0] = periodic.period[1] = periodic.period[2] = 16;
    add("improvednoise_fbm6_period16", [periodic](Arrays& p) {
        shadeops_fractal(&periodic, p.x, p.y, p.z, nullptr, nullptr, p.out.data(), kPoints);
    });
}

}  // namespace bench
