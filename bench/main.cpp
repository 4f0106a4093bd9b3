// Cost per call of every entry point, of the noise cores and of peer
// libraries doing the same work, and of the library's batch functions per
// sample, ending with a table of ratios.
#include "registration.h"
#include "summary.h"

int main(int argc, char** argv) {
    bench::register_entry_points();
    bench::register_cores();
    bench::register_peers();
    bench::register_batch();
    bench::register_fractal();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
