// Every entry point of every plug-in, called as a renderer calls it: through
// its function pointer, with an array of slot pointers into storage of one
// single per float and three per point, a separate block per shading sample.
#include <set>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/plugin.h"
#include "shadeops_plugins.h"
#include "inputs.h"
#include "registration.h"
#include "summary.h"

namespace bench {
namespace {

// Entry points whose work a peer library also does.
Work work_of(const std::string& entry_point) {
    if (entry_point == "f_inoiseP") return Work::GradientNoise3;
    if (entry_point == "f_worleyP" || entry_point == "worleyP_FF") return Work::CellularDistance3;
    return Work::Other;
}

// Slot storage for kInputCount calls: call i has its own slots, the argument
// slots filled in order from input i, and argv(i) addresses them.
class CallSites {
public:
    explicit CallSites(const host::Prototype& prototype) {
        std::vector<int> widths{host::type_width(prototype.result)};
        for (const host::Type t : prototype.arguments) widths.push_back(host::type_width(t));
        slots_ = static_cast<int>(widths.size());
        int singles = 0;
        for (const int w : widths) singles += w;

        storage_.resize(kInputCount * singles);
        pointers_.resize(kInputCount * slots_);
        for (size_t i = 0; i < kInputCount; ++i) {
            float* next = &storage_[i * singles];
            const float* input = values() + i * kValuesPerInput;
            for (int s = 0; s < slots_; ++s) {
                pointers_[i * slots_ + s] = next;
                for (int k = 0; k < widths[s]; ++k) *next++ = s == 0 ? 0.0f : *input++;
            }
        }
    }

    int slots() const { return slots_; }
    void** argv(size_t i) { return &pointers_[i * slots_]; }

private:
    int slots_ = 0;
    std::vector<float> storage_;
    std::vector<void*> pointers_;
};

// The call sites are made for each run and freed after it: all of them
// together would take gigabytes.
void call_entry_point(benchmark::State& state, shadeop_fn entry, const host::Prototype& prototype) {
    CallSites sites(prototype);
    const int argc = sites.slots();
    size_t i = 0;
    for (auto _ : state) {
        entry(nullptr, argc, sites.argv(i));
        i = next_input(i);
    }
    state.SetItemsProcessed(state.iterations());
}

void skip(benchmark::State& state, const std::string& why) { state.SkipWithError(why.c_str()); }

// The loaded plug-ins stay loaded until the process ends.
std::vector<host::Plugin>& loaded() {
    static std::vector<host::Plugin> plugins;
    return plugins;
}

}  // namespace

void register_entry_points() {
    for (const std::string name : shadeops_build::kPlugins) {
        const std::string path = std::string(shadeops_build::kPluginDir) + "/" + name + ".so";
        try {
            loaded().push_back(host::Plugin::open(path));
        } catch (const host::Error& e) {
            benchmark::RegisterBenchmark(name.c_str(), skip, std::string(e.what()));
            continue;
        }
        std::set<std::string> seen;
        for (const host::Row& row : loaded().back().rows()) {
            if (!row.prototype || !row.entry || !seen.insert(row.prototype->name).second) continue;
            const std::string benchmark = name + "/" + row.prototype->name;
            describe(benchmark::RegisterBenchmark(benchmark.c_str(), call_entry_point, row.entry, *row.prototype),
                     benchmark, work_of(row.prototype->name));
        }
    }
}

}  // namespace bench
