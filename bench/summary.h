// What each benchmark computes, and a console reporter that ends the run with
// a table setting every benchmark beside the peers doing the same work.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// Work that a peer library also does, so that the two can be compared.
// Points3: the fractal group's iteration, one call over the same 2^20 3-D
// points.
enum class Work { Other, GradientNoise3, CellularDistance3, Points3 };

// The benchmark every figure of the summary is also given as a multiple of.
inline constexpr const char* kYardstick = "peer/stb_perlin_noise3";

// Records the work of a registered benchmark, named name, and the items
// (calls, samples, points) one of its iterations computes; a peer's benchmark
// other than the yardstick becomes a column of the summary. Every benchmark
// also reports the fastest of its repetitions, the figure least disturbed by
// other work on the machine.
void describe(benchmark::internal::Benchmark* registered, const std::string& name, Work work, bool peer = false,
              std::size_t items = 1);

// A peer library the build was set up without, named at the end of the
// summary with the Debian package that brings it.
void missing_peer(const std::string& peer, const std::string& package);

// The usual console output, then a Markdown table: ns per item of every
// benchmark (the fastest repetition when repetitions ran), its multiple of
// the yardstick's ns per point, its ratio to each other peer doing the same
// work, and the ratio of each v_ or fD_ entry point to its f_ twin and of
// each core with derivatives to the core without.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Result {
        double ns = 0;
        bool fastest = false;
    };
    std::map<std::string, Result> results_;
    std::vector<std::string> skipped_;
};

}  // namespace bench
