// Compares the results of the plug-ins named on the command line, and of the
// periodic noises, with the committed file of pinned results, naming every
// subject whose bits changed; or, run on purpose after an intended change,
// writes that file afresh.
//
// usage: shadeops_golden check|write FILE PLUGIN.so...
#include <cstdio>
#include <string>
#include <vector>

#include "golden_file.h"
#include "host/error.h"
#include "host/plugin.h"
#include "pinned_results.h"

namespace {

// How many calls per subject the file shows in full. They let a changed hash be traced to
// particular arguments.
constexpr int kSamplesPerSubject = 8;

// Each line has to start with '#', which parse_golden skips.
const char kHeader[] =
    "# The exact results of every row of every plug-in and of the periodic noises,\n"
    "# over fixed inputs of every kind: per subject a hash of every result bit\n"
    "# (every NaN as one value) and its first calls in full. Checked by the test\n"
    "# GoldenResults. After a change meant to alter results, and only then,\n"
    "# regenerate it with: cmake --build --preset release --target regenerate_golden_results\n";

// Pins the rows in the order of the plug-ins on the command line, then the periodic noises; the
// written file keeps this order.
std::vector<results::Pinned> pin_all(const std::vector<std::string>& plugin_paths) {
    std::vector<results::Subject> subjects;
    std::vector<host::Plugin> plugins;
    // Keeps the vector from reallocating, so the references handed to row_subjects stay valid. The
    // plug-ins also have to stay open until the pinning below is done, since that is when the
    // subjects are run.
    plugins.reserve(plugin_paths.size());
    for (const std::string& path : plugin_paths) {
        plugins.push_back(host::Plugin::open(path));
        for (results::Subject& s : results::row_subjects(plugins.back())) subjects.push_back(std::move(s));
    }
    for (results::Subject& s : results::periodic_noise_subjects()) subjects.push_back(std::move(s));
    std::vector<results::Pinned> pinned;
    for (const results::Subject& s : subjects) pinned.push_back(results::pin(s, kSamplesPerSubject));
    return pinned;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc < 4 || (command != "check" && command != "write")) {
        std::fprintf(stderr, "usage: %s check|write FILE PLUGIN.so...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> plugins(argv + 3, argv + argc);
    try {
        const std::vector<results::Pinned> got = pin_all(plugins);
        return command == "check" ? results::check_golden(argv[2], got) : results::write_golden(argv[2], got, kHeader);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "golden: %s\n", e.what());
        return 2;
    }
}
