#include "paths.h"

#include <atomic>
#include <cstdint>

#include "batch.h"
#include "hwy/highway.h"
#include "hwy/targets.h"

namespace batch {
namespace {

std::atomic<bool> scalar_only{false};

// The vector targets the library holds kernels for and this machine runs,
// one bit each, a lower bit a better target. Read before any test restricts
// them.
std::int64_t machine_targets() {
    static const std::int64_t targets = hwy::SupportedTargets() & HWY_TARGETS & ~(HWY_EMU128 | HWY_SCALAR);
    return targets;
}

int vector_path_count() { return __builtin_popcountll(static_cast<std::uint64_t>(machine_targets())); }

// The target of vector path index, best first.
std::int64_t vector_target(int index) {
    std::int64_t targets = machine_targets();
    for (int i = 0; i < index; ++i) targets &= targets - 1;
    return targets & -targets;
}

}  // namespace

bool scalar_taken() { return scalar_only.load(std::memory_order_relaxed); }

int path_count() { return vector_path_count() + 1; }

const char* path_name(int index) {
    return index < vector_path_count() ? hwy::TargetName(vector_target(index)) : "scalar";
}

void take_path(int index) {
    machine_targets();
    const bool vector = index < vector_path_count();
    // 0 lets Highway see the machine's own targets again.
    hwy::SetSupportedTargetsForTest(vector && index > 0 ? vector_target(index) : 0);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
    scalar_only.store(!vector, std::memory_order_relaxed);
}

}  // namespace batch
