/*
 * Collects what each benchmark computes at registration, its times as it runs, and joins the two
 * by benchmark name into a Markdown table at the end. Registration fills function-local stores
 * through describe and missing_peer; ReportRuns then reduces each run to one figure per name, and
 * Finalize walks the names in registration order to print ratios. A benchmark therefore has to be
 * described before it runs, under the very name the library reports for it, or its figure never
 * reaches the table.
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>

namespace bench {
namespace {

struct Description {
    Work work = Work::Other;
    bool peer = false;
    std::size_t items = 1;
};

// Built on first call, so it exists whenever registration starts. Indexing it with an unknown name
// inserts a default entry: Other, not a peer, one item.
std::map<std::string, Description>& descriptions() {
    static std::map<std::string, Description> all;
    return all;
}

// Benchmark names in the order of registration, which the summary keeps
// however the runs were interleaved.
std::vector<std::string>& registered_names() {
    static std::vector<std::string> names;
    return names;
}

std::string cpu_model() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string key = "model name";
    for (std::string line; std::getline(cpuinfo, line);) {
        // The value starts two characters past the colon, skipping the colon and the space after
        // it. The first matching line is returned, so one processor entry speaks for the machine.
        const size_t colon = line.find(':');
        if (line.compare(0, key.size(), key) == 0 && colon != std::string::npos) return line.substr(colon + 2);
    }
    return "unknown processor";
}

// Clang is tested first because it defines __GNUC__ as well and would otherwise be reported as
// GCC.
const char* compiler() {
#if defined(__clang__)
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown compiler";
#endif
}

// "latticeops/v_inoiseP" -> "latticeops/f_inoiseP" and
// "core/srdnoise2_derivatives" -> "core/srdnoise2": the same work with one
// value and nothing more. Empty when the name has no v_ or fD_ prefix after
// its last slash and no derivatives suffix.
std::string single_value_twin(const std::string& name) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole name is examined.
    const size_t start = name.rfind('/') + 1;
    for (const std::string prefix : {"v_", "fD_"}) {
        if (name.compare(start, prefix.size(), prefix) == 0) {
            return name.substr(0, start) + "f_" + name.substr(start + prefix.size());
        }
    }
    const std::string suffix = "_derivatives";
    // The strict comparison demands at least one character between the slash and the suffix, so
    // the twin always has a name of its own.
    if (name.size() > start + suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return name.substr(0, name.size() - suffix.size());
    }
    return {};
}

std::string ratio(double a, double b, int digits = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, a / b);
    return text;
}

std::vector<std::string>& missing_peers() {
    static std::vector<std::string> notes;
    return notes;
}

}  // namespace

void missing_peer(const std::string& peer, const std::string& package) {
    missing_peers().push_back("peer " + peer + " not measured: it was not found when the build was configured; " +
                              "install " + package + " (apt-get install " + package + ") and configure again");
}

void describe(benchmark::internal::Benchmark* registered, const std::string& name, Work work, bool peer,
              std::size_t items) {
    // The library emits this statistic as an aggregate named "min" when repetitions run;
    // ReportRuns looks for that exact name, so the two must change together.
    registered->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    descriptions()[name] = {work, peer, items};
    registered_names().push_back(name);
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.run_name.str();
        if (run.error_occurred) {
            const std::string note = name + ": " + run.error_message;
            // Each repetition can report the same error, so a note is kept once.
            if (std::find(skipped_.begin(), skipped_.end(), note) == skipped_.end()) skipped_.push_back(note);
            continue;
        }
        const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
        // Other aggregates, such as mean or standard deviation, must not overwrite a time.
        if (run.run_type == Run::RT_Aggregate && !fastest) continue;
        Result& result = results_[name];
        // The fastest repetition replaces single ones; a later repetition
        // replaces an earlier one only while no fastest has come.
        if (fastest || !result.fastest) {
            // The time is per iteration, so it is divided by the items in one: 10,485,760 ns over
            // 2^20 points is stored as 10 ns.
            result = {run.GetAdjustedCPUTime() / static_cast<double>(descriptions()[name].items), fastest};
        }
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::vector<std::string> order, peers;
    for (const std::string& name : registered_names()) {
        // Benchmarks that were filtered out or only failed have no result and get no row or
        // column.
        if (!results_.count(name)) continue;
        order.push_back(name);
        if (descriptions()[name].peer && name != kYardstick) peers.push_back(name);
    }

    std::ostream& out = GetOutputStream();
    const bool yardstick = results_.count(kYardstick) > 0;
    out << "\nns per item (call, sample or point) on " << cpu_model() << ", " << compiler()
        << "; a ratio below 1 means the benchmark is faster than the yardstick, peer or twin\n\n";
    out << "| benchmark | ns per item |" << (yardstick ? " x stb |" : "");
    for (const std::string& peer : peers) out << " vs " << peer << " |";
    out << " vs twin |\n|---|---:|" << (yardstick ? "---:|" : "");
    for (size_t i = 0; i < peers.size(); ++i) out << "---:|";
    out << "---:|\n";
    for (const std::string& name : order) {
        const double ns = results_[name].ns;
        const Description self = descriptions()[name];
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f", ns);
        out << "| " << name << " | " << figure << " |";
        if (yardstick) out << " " << (name == kYardstick ? "1" : ratio(ns, results_[kYardstick].ns, 3)) << " |";
        for (const std::string& peer : peers) {
            // Work::Other says nothing about what is computed, so two such benchmarks are not
            // compared even though their values match.
            const bool comparable = !self.peer && self.work != Work::Other && descriptions()[peer].work == self.work;
            out << " " << (comparable ? ratio(ns, results_[peer].ns) : "") << " |";
        }
        const std::string twin = single_value_twin(name);
        out << " " << (results_.count(twin) ? ratio(ns, results_[twin].ns) : "") << " |\n";
    }
    // The blank line ends the Markdown table, so the notes are not read as rows.
    if (!skipped_.empty() || !missing_peers().empty()) out << "\n";
    for (const std::string& note : skipped_) out << "skipped " << note << "\n";
    for (const std::string& note : missing_peers()) out << note << "\n";
}

}  // namespace bench
