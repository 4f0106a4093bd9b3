// The noise cores called directly on the same inputs as the entry points, so
// that the cost of the slot interface shows beside them. A core is one
// function from input values to one single, and one line in register_cores.
#include <vector>

#include "inputs.h"
#include "lattice/noise.h"
#include "registration.h"
#include "summary.h"

namespace bench {
namespace {

using Core = float (*)(const float* input);

float noise3(const float* c) { return lattice::noise3(c[0], c[1], c[2]); }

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
}

}  // namespace bench
