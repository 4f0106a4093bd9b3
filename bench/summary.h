// What each benchmark computes, and a console reporter that ends the run with
// a table setting every benchmark beside the peers doing the same work.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// Work that a peer library also does, so that the two can be compared.
// Points3: the fractal group's iteration, one call over the same 2^20 3-D
// points.
enum class Work { Other, GradientNoise3, CellularDistance3, Points3 };

// Records the work of a registered benchmark, named name; a peer's benchmark
// becomes a column of the summary. Every benchmark also reports the fastest of
// its repetitions, the figure least disturbed by other work on the machine.
void describe(benchmark::internal::Benchmark* registered, const std::string& name, Work work, bool peer = false);

// A peer library the build was set up without, named at the end of the
// summary with the Debian package that brings it.
void missing_peer(const std::string& peer, const std::string& package);

// The usual console output, then a Markdown table: ns per call of every
// benchmark (the fastest repetition when repetitions ran), its ratio to each peer doing
// the same work, and the ratio of each v_ or fD_ entry point to its f_ twin
// and of each core with derivatives to the core without.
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
