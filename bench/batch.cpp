// The library's batch functions over arrays of 4096 and of 2^20 random
// points, on the vector path this machine takes and on the scalar path
// beside it: the counter per_sample, and the summary's figure, is the time
// one element takes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "inputs.h"
#include "registration.h"
#include "shadeops/shadeops.h"
#include "shadeops_library/batch.h"
#include "summary.h"

namespace bench {
namespace {

// Arrays of one length: the first n random points, their first three
// coordinates also as doubles, and room for every output.
struct Arrays {
    // The inputs point into the storage of random_points() and are not copied, so n must not
    // exceed kPointCount; the outputs are this object's own.
    explicit Arrays(std::size_t n) : out(n), dx(n), dy(n), dz(n), f1(n), f2(n), id(n) {
        for (int k = 0; k < 5; ++k) in[k] = random_points().axis[k].data();
        // The range constructor widens each single to a double, the type shadeops_worley reads its
        // positions in.
        for (int k = 0; k < 3; ++k) position[k].assign(in[k], in[k] + n);
    }
    const float* in[5];
    std::vector<double> position[3];
    std::vector<float> out, dx, dy, dz;
    std::vector<double> f1, f2;
    std::vector<std::uint32_t> id;
};

using Call = std::function<void(Arrays&, std::size_t)>;

// Both sets are built on the first call, whichever length it asks for, and then reused by later
// benchmarks. A length other than 4096 gets the large set, so callers pass 4096 or kPointCount.
Arrays& arrays_of(std::size_t n) {
    static Arrays small(4096), large(kPointCount);
    return n == small.out.size() ? small : large;
}

void run(benchmark::State& state, const Call& call, std::size_t n, bool scalar) {
    Arrays& a = arrays_of(n);
    // Path 0 is the one the machine takes and the last is the scalar one. The arrays are fetched
    // before the loop, so building them is not timed.
    batch::take_path(scalar ? batch::path_count() - 1 : 0);
    for (auto _ : state) {
        call(a, n);
        // Makes the compiler treat the outputs as read, so that it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    // Puts path 0 back, so that a benchmark run after a scalar one does not inherit its path.
    batch::take_path(0);
    // The rate is n times the iterations over the elapsed time, and kInvert turns it into seconds
    // per element: 4096 elements in 8.192 microseconds an iteration give 2 ns.
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(scalar ? "scalar" : batch::path_name(0));
}

// Registers four benchmarks per function, such as batch/noise1/4096 and batch_scalar/noise1/4096.
// The lambda holds call, n and scalar by value because it runs after add has returned.
void add(const std::string& name, Call call) {
    for (bool scalar : {false, true}) {
        for (std::size_t n : {std::size_t{4096}, kPointCount}) {
            const std::string benchmark = (scalar ? "batch_scalar/" : "batch/") + name + "/" + std::to_string(n);
            auto* b = benchmark::RegisterBenchmark(
                benchmark.c_str(), [call, n, scalar](benchmark::State& s) { run(s, call, n, scalar); });
            describe(b, benchmark, Work::Other, false, n);
        }
    }
}

float* o(Arrays& a) { return a.out.data(); }
const float* c(Arrays& a, int k) { return a.in[k]; }

}  // namespace

void register_batch() {
    add("noise1", [](Arrays& a, std::size_t n) { shadeops_noise1(c(a, 0), o(a), n); });
    add("noise2", [](Arrays& a, std::size_t n) { shadeops_noise2(c(a, 0), c(a, 1), o(a), n); });
    add("noise3", [](Arrays& a, std::size_t n) { shadeops_noise3(c(a, 0), c(a, 1), c(a, 2), o(a), n); });
    add("noise4", [](Arrays& a, std::size_t n) { shadeops_noise4(c(a, 0), c(a, 1), c(a, 2), c(a, 3), o(a), n); });
    add("pnoise3", [](Arrays& a, std::size_t n) { shadeops_pnoise3(c(a, 0), c(a, 1), c(a, 2), 16, 16, 16, o(a), n); });
    add("snoise1", [](Arrays& a, std::size_t n) { shadeops_snoise1(c(a, 0), o(a), n); });
    add("snoise2", [](Arrays& a, std::size_t n) { shadeops_snoise2(c(a, 0), c(a, 1), o(a), n); });
    add("snoise3", [](Arrays& a, std::size_t n) { shadeops_snoise3(c(a, 0), c(a, 1), c(a, 2), o(a), n); });
    add("snoise4", [](Arrays& a, std::size_t n) { shadeops_snoise4(c(a, 0), c(a, 1), c(a, 2), c(a, 3), o(a), n); });
    // Null outputs leave out F2 and the ids; the next benchmark asks for all three over the same
    // points, so the two show what the extra results cost.
    add("worley_F1", [](Arrays& a, std::size_t n) {
        shadeops_worley(a.position[0].data(), a.position[1].data(), a.position[2].data(), a.f1.data(), nullptr,
                        nullptr, n);
    });
    add("worley_F1_F2_id", [](Arrays& a, std::size_t n) {
        shadeops_worley(a.position[0].data(), a.position[1].data(), a.position[2].data(), a.f1.data(), a.f2.data(),
                        a.id.data(), n);
    });
    // Axis 4 supplies the rotation angles, apart from the axes used as coordinates.
    add("srdnoise2", [](Arrays& a, std::size_t n) {
        shadeops_srdnoise2(c(a, 0), c(a, 1), c(a, 4), o(a), nullptr, nullptr, n);
    });
    add("srdnoise2_derivatives", [](Arrays& a, std::size_t n) {
        shadeops_srdnoise2(c(a, 0), c(a, 1), c(a, 4), o(a), a.dx.data(), a.dy.data(), n);
    });
    add("srdnoise3", [](Arrays& a, std::size_t n) {
        shadeops_srdnoise3(c(a, 0), c(a, 1), c(a, 2), c(a, 4), o(a), nullptr, nullptr, nullptr, n);
    });
    add("srdnoise3_derivatives", [](Arrays& a, std::size_t n) {
        shadeops_srdnoise3(c(a, 0), c(a, 1), c(a, 2), c(a, 4), o(a), a.dx.data(), a.dy.data(), a.dz.data(), n);
    });
}

}  // namespace bench
