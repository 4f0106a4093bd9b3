/*
 * Makes one subject for each pairing of a dimension from one to four with a row of periods, 16 in
 * all. Each call passes its coordinates and the periods to one noise function, and its slots hold
 * the result followed by the coordinates.
 */
#include <string>

#include "lattice/noise.h"
#include "pinned_results.h"

namespace results {
namespace {

// Periods of one cell, small primes, periods around and beyond the 256 cells
// of the plain noise, and periods below 1, which wrap like it.
constexpr int kPeriods[][4] = {
    {1, 1, 1, 1},
    {2, 3, 5, 7},
    {16, 37, 256, 300},
    {0, -3, 1000, 2147483647},
};

float core_periodic(const std::vector<float>& c, const int (&p)[4]) {
    switch (c.size()) {
        case 1: return lattice::pnoise1(c[0], p[0]);
        case 2: return lattice::pnoise2(c[0], c[1], p[0], p[1]);
        case 3: return lattice::pnoise3(c[0], c[1], c[2], p[0], p[1], p[2]);
        default: return lattice::pnoise4(c[0], c[1], c[2], c[3], p[0], p[1], p[2], p[3]);
    }
}

}  // namespace

std::vector<Subject> periodic_noise_subjects(PeriodicNoise noise) {
    if (!noise) noise = core_periodic;
    std::vector<Subject> subjects;
    for (int dim = 1; dim <= 4; ++dim) {
        for (const auto& periods : kPeriods) {
            Subject subject;
            subject.name = "lattice pnoise" + std::to_string(dim) + " periods";
            for (int a = 0; a < dim; ++a) subject.name += " " + std::to_string(periods[a]);
            subject.argument_count = dim;
            // The count of subjects so far gives seeds 100 to 115; a new period row would shift
            // those of later dimensions.
            subject.seed = 100 + subjects.size();
            // periods refers to a row of the namespace-level table, so the reference outlives this
            // loop.
            subject.call = [&periods, noise](const std::vector<float>& arguments, std::vector<float>& slots) {
                slots.assign(1, noise(arguments, periods));
                slots.insert(slots.end(), arguments.begin(), arguments.end());
            };
            subjects.push_back(std::move(subject));
        }
    }
    return subjects;
}

}  // namespace results
