// Cost per call of every entry point, of the noise cores and of peer
// libraries doing the same work, and of the library's batch functions per
// sample, ending with a table of ratios.
#include "inputs.h"
#include "registration.h"
#include "summary.h"

int main(int argc, char** argv) {
    bench::register_entry_points();
    bench::register_cores();
    bench::register_peers();
    bench::register_batch();
    bench::register_grids();
    bench::register_fractal();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Made before any benchmark runs, so that none times their making and
    // sizes its iterations by it.
    bench::values();
    bench::random_points();
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
