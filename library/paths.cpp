#include "paths.h"

#include <atomic>
#include <cstdint>

#include "batch.h"
#include "hwy/highway.h"
#include "hwy/targets.h"

namespace batch {
namespace {

std::atomic<bool> scalar_only{false};

// The targets the library holds code for and this machine runs, one bit
// each, a lower bit a better target: the vector targets, then Highway's
// fallback, which a baseline x86-64 without SSSE3 gets and which hands the
// whole array to the scalar loops. Read before any test restricts them.
std::int64_t machine_targets() {
    static const std::int64_t targets = hwy::SupportedTargets() & HWY_TARGETS;
    return targets;
}

int target_path_count() { return __builtin_popcountll(static_cast<std::uint64_t>(machine_targets())); }

// The target of path index, best first.
std::int64_t target_of(int index) {
    std::int64_t targets = machine_targets();
    for (int i = 0; i < index; ++i) targets &= targets - 1;
    return targets & -targets;
}

}  // namespace

bool scalar_taken() { return scalar_only.load(std::memory_order_relaxed); }

int path_count() { return target_path_count() + 1; }

const char* path_name(int index) {
    return index < target_path_count() ? hwy::TargetName(target_of(index)) : "scalar";
}

void take_path(int index) {
    machine_targets();
    const bool target = index < target_path_count();
    // 0 lets Highway see the machine's own targets again.
    hwy::SetSupportedTargetsForTest(target && index > 0 ? target_of(index) : 0);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
    scalar_only.store(!target, std::memory_order_relaxed);
}

}  // namespace batch
