// The noise cores called directly on the same inputs as the entry points, so
// that the cost of the slot interface shows beside them. A core is one
// function from input values to one single, and one line in register_cores.
#include <cstdint>
#include <vector>

#include "cellular/worley.h"
#include "inputs.h"
#include "lattice/noise.h"
#include "registration.h"
#include "rotating/rotating.h"
#include "simplex/simplex_noise.h"
#include "summary.h"

namespace bench {
namespace {

using Core = float (*)(const float* input);

float noise3(const float* c) { return lattice::noise3(c[0], c[1], c[2]); }
float snoise3(const float* c) { return simplex::snoise3(c[0], c[1], c[2]); }

// F1 of a search for the Count nearest points, from the single inputs
// widened, as the cellular entry points call it.
template <int Count>
float worley(const float* c) {
    const double position[3] = {c[0], c[1], c[2]};
    double distances[Count];
    double offsets[Count][3];
    std::uint32_t point_ids[Count];
    cellular::Worley(position, Count, distances, offsets, point_ids);
    return static_cast<float>(distances[0]);
}

// The rotating noises take their angle from the input after the position.
float srdnoise2(const float* c) { return rotating::srdnoise2(c[0], c[1], c[2], nullptr, nullptr); }
float srdnoise2_derivatives(const float* c) {
    float d[2];
    const float n = rotating::srdnoise2(c[0], c[1], c[2], &d[0], &d[1]);
    benchmark::DoNotOptimize(d);
    return n;
}
float srdnoise3(const float* c) { return rotating::srdnoise3(c[0], c[1], c[2], c[3], nullptr, nullptr, nullptr); }
float srdnoise3_derivatives(const float* c) {
    float d[3];
    const float n = rotating::srdnoise3(c[0], c[1], c[2], c[3], &d[0], &d[1], &d[2]);
    benchmark::DoNotOptimize(d);
    return n;
}

template <Core core>
void call_core(benchmark::State& state) {
    std::vector<float> out(kInputCount);
    size_t i = 0;
    for (auto _ : state) {
        out[i] = core(values() + i * kValuesPerInput);
        i = next_input(i);
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations());
}

template <Core core>
void add(const char* name, Work work) {
    const std::string benchmark = std::string("core/") + name;
    describe(benchmark::RegisterBenchmark(benchmark.c_str(), call_core<core>), benchmark, work);
}

}  // namespace

void register_cores() {
    add<noise3>("noise3", Work::GradientNoise3);
    add<snoise3>("snoise3", Work::Other);
    add<worley<2>>("Worley_2", Work::CellularDistance3);
    add<worley<9>>("Worley_9", Work::Other);
    add<srdnoise2>("srdnoise2", Work::Other);
    add<srdnoise2_derivatives>("srdnoise2_derivatives", Work::Other);
    add<srdnoise3>("srdnoise3", Work::Other);
    add<srdnoise3_derivatives>("srdnoise3_derivatives", Work::Other);
}

}  // namespace bench
