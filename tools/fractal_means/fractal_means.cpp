// Measures, through the built plug-ins, the mean of each signed noise's
// magnitude and the means of the cellular values: the values a filtered
// fractal sum fades an octave towards once the filter width hides it. Points
// are uniform over a cube 1024 units wide, the rotating noise's angle uniform
// over a turn. Prints the header's #define lines, each with its standard
// error and the largest magnitude seen.
//
// usage: fractal_means [LOG2_SAMPLES]   (default 26)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/error.h"
#include "host/frame.h"
#include "host/plugin.h"
#include "shadeops_plugins.h"

namespace {

constexpr int kThreads = 6;
constexpr int kBatches = 64;  // for the standard error

struct Generator {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform over [lo, hi), rounded to single.
    float uniform(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * double(next() >> 11) * 0x1p-53); }
};

// One value of a plug-in row at a point (and angle).
using Measure = std::function<double(host::Frame&, const float* p, float angle)>;

struct Quantity {
    const char* name;
    const char* plugin;
    const char* call;
    Measure value;
};

double remapped_magnitude(host::Frame& frame, const float*, float) { return std::fabs(2.0f * frame.slot(0)[0] - 1.0f); }

const Quantity kQuantities[] = {
    {"IMPROVEDNOISE_ABS_MEAN", "latticeops", "float improvednoise(point)", remapped_magnitude},
    {"SIMPLEXNOISE_ABS_MEAN", "trigridops", "float simplexnoise(point)", remapped_magnitude},
    {"SRDNOISE_ABS_MEAN", "swirlops", "float srdnoise(point, float)",
     [](host::Frame& f, const float*, float) { return std::fabs(double(f.slot(0)[0])); }},
    {"CELLULARNOISE_F1_MEAN", "featureops", "float cellularnoise(point)",
     [](host::Frame& f, const float*, float) { return double(f.slot(0)[0]); }},
    {"CELLULARNOISE_EDGES_MEAN", "featureops", "void cellularnoise(point, float, float)",
     [](host::Frame& f, const float*, float) { return double(f.slot(3)[0] - f.slot(2)[0]); }},
};

struct Tally {
    std::vector<double> batch_sums = std::vector<double>(kBatches, 0.0);
    double largest = 0;
};

void measure(const host::Row& row, const Quantity& q, std::uint64_t samples, int thread, Tally& tally) {
    host::Frame frame(*row.prototype);
    void** argv = frame.argv();
    const int argc = frame.slot_count();
    float* p = frame.slot(1);
    float* angle = row.prototype->arguments.size() == 2 ? frame.slot(2) : nullptr;
    const std::uint64_t per_batch = samples / kBatches;
    for (int b = thread; b < kBatches; b += kThreads) {
        Generator gen{0x5eed0000ull + std::uint64_t(b)};
        double sum = 0;
        for (std::uint64_t i = 0; i < per_batch; ++i) {
            for (int k = 0; k < 3; ++k) p[k] = gen.uniform(-512, 512);
            if (angle) *angle = gen.uniform(0, 2 * M_PI);
            row.entry(nullptr, argc, argv);
            const double v = q.value(frame, p, angle ? *angle : 0.0f);
            sum += v;
            if (std::fabs(v) > tally.largest) tally.largest = std::fabs(v);
        }
        tally.batch_sums[b] = sum / double(per_batch);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int log2 = argc > 1 ? std::atoi(argv[1]) : 26;
    if (log2 < 8 || log2 > 40) {
        std::fprintf(stderr, "fractal_means: LOG2_SAMPLES must be 8 to 40\n");
        return 2;
    }
    const std::uint64_t samples = std::uint64_t(1) << log2;
    try {
        for (const Quantity& q : kQuantities) {
            const host::Plugin plugin = host::Plugin::open(std::string(shadeops_build::kPluginDir) + "/" + q.plugin + ".so");
            const host::Row& row = plugin.match(host::parse_prototype(q.call));
            std::vector<Tally> tallies(kThreads);
            std::vector<std::thread> workers;
            for (int t = 0; t < kThreads; ++t) workers.emplace_back(measure, std::cref(row), std::cref(q), samples, t, std::ref(tallies[t]));
            for (std::thread& w : workers) w.join();
            std::vector<double> means(kBatches, 0.0);
            double largest = 0;
            for (const Tally& t : tallies) {
                for (int b = 0; b < kBatches; ++b) means[b] += t.batch_sums[b];
                largest = std::fmax(largest, t.largest);
            }
            double mean = 0, spread = 0;
            for (const double m : means) mean += m / kBatches;
            for (const double m : means) spread += (m - mean) * (m - mean) / (kBatches - 1);
            std::printf("#define %s %#.4g  /* %.7f, standard error %.1e, largest %.4f */\n", q.name, mean, mean,
                        std::sqrt(spread / kBatches), largest);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fractal_means: %s\n", e.what());
        return 2;
    }
    return 0;
}
