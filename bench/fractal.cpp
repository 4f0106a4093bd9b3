// The fractal sums of the library over 2^20 random 3-D points, beside the
// bare batch noise of each family over the same points and stb_perlin's
// noise and fbm: a sum should cost at most 1.1 times its octaves (plus 3 for
// warp's displacement) times its bare noise. A call of every benchmark of
// the group computes the same 2^20 points, so the summary's ratios to the
// stb columns are ratios per point (and per_sample the time per point).
#include <string>
#include <vector>

#include "registration.h"
#include "shadeops/shadeops.h"
#include "summary.h"
#include "support/samples.h"

#if SHADEOPS_HAVE_STB_PERLIN
extern "C" void stb_perlin_batch(const float* x, const float* y, const float* z, float* out, size_t n);
extern "C" void stb_perlin_fbm_batch(const float* x, const float* y, const float* z, float* out, size_t n);
#endif

namespace bench {
namespace {

constexpr std::size_t kPoints = std::size_t{1} << 20;

struct Points {
    Points() : out(kPoints), f2(kPoints), width(kPoints, 0.01f), angle(kPoints) {
        testing_support::Samples samples(22);
        for (auto* axis : {&x, &y, &z}) {
            axis->resize(kPoints);
            for (float& v : *axis) v = samples.uniform(-100.0f, 100.0f);
        }
        for (float& a : angle) a = samples.uniform(-3.0f, 3.0f);
    }
    std::vector<float> x, y, z, out, f2, width, angle;
};

Points& points() {
    static Points p;
    return p;
}

template <class Call>
void add(const std::string& name, Call call, bool peer = false) {
    const std::string benchmark = "fractal/" + name;
    auto* b = benchmark::RegisterBenchmark(benchmark.c_str(), [call](benchmark::State& state) {
        Points& p = points();
        for (auto _ : state) {
            call(p);
            benchmark::ClobberMemory();
        }
        state.counters["per_sample"] = benchmark::Counter(
            double(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    });
    describe(b, benchmark, Work::Points3, peer);
}

void add_sum(const std::string& name, int kind, int noise, bool filtered = false) {
    shadeops_fractal_params params = shadeops_fractal_defaults(kind, noise);
    params.octaves = 6;
    add(name, [params, filtered](Points& p) {
        shadeops_fractal(&params, p.x.data(), p.y.data(), p.z.data(), p.angle.data(),
                         filtered ? p.width.data() : nullptr, p.out.data(), kPoints);
    });
}

}  // namespace

void register_fractal() {
#if SHADEOPS_HAVE_STB_PERLIN
    add("stb_perlin_noise3", [](Points& p) { stb_perlin_batch(p.x.data(), p.y.data(), p.z.data(), p.out.data(), kPoints); }, true);
    add("stb_perlin_fbm_noise3", [](Points& p) { stb_perlin_fbm_batch(p.x.data(), p.y.data(), p.z.data(), p.out.data(), kPoints); }, true);
#endif
    add("noise3", [](Points& p) { shadeops_noise3(p.x.data(), p.y.data(), p.z.data(), p.out.data(), kPoints); });
    add("snoise3", [](Points& p) { shadeops_snoise3(p.x.data(), p.y.data(), p.z.data(), p.out.data(), kPoints); });
    add("srdnoise3", [](Points& p) {
        shadeops_srdnoise3(p.x.data(), p.y.data(), p.z.data(), p.angle.data(), p.out.data(), nullptr, nullptr, nullptr,
                           kPoints);
    });
    add("cellularnoise_F1", [](Points& p) {
        shadeops_cellularnoise(p.x.data(), p.y.data(), p.z.data(), p.out.data(), nullptr, nullptr, kPoints);
    });
    add("cellularnoise_F1_F2", [](Points& p) {
        shadeops_cellularnoise(p.x.data(), p.y.data(), p.z.data(), p.out.data(), p.f2.data(), nullptr, kPoints);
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
    add("improvednoise_fbm6_period16", [periodic](Points& p) {
        shadeops_fractal(&periodic, p.x.data(), p.y.data(), p.z.data(), nullptr, nullptr, p.out.data(), kPoints);
    });
}

}  // namespace bench
