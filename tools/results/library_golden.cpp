// Compares the library's rows' forms and grid forms, and the code they must
// equal (the plug-ins' entry points, the position-array functions), with the
// committed file tests/golden/library.txt; or, run on purpose after an
// intended change, writes that file afresh from the latter.
//
// usage: shadeops_library_golden check|write FILE PLUGIN.so...
#include <cstdio>
#include <string>
#include <vector>

#include "golden_file.h"
#include "host/error.h"
#include "host/plugin.h"
#include "library_subjects.h"
#include "pinned_results.h"

namespace {

constexpr int kSamplesPerSubject = 4;

// Every line must start with '#', or parse_golden would refuse the file when it is read back.
const char kHeader[] =
    "# The exact results of the library's rows' forms (every row of the four\n"
    "# noise plug-ins) and grid forms, over fixed inputs and axes: per subject\n"
    "# a hash of every result bit (every NaN as one value) and its first\n"
    "# elements in full. Written from the rows' entry points and the\n"
    "# position-array functions at the grids' positions; checked against those\n"
    "# and the library's forms by the test LibraryGoldenResults. After a change\n"
    "# meant to alter results, and only then, regenerate it with:\n"
    "# cmake --build --preset release --target regenerate_library_golden_results\n";

using Maker = std::vector<float> (*)(const results::LibrarySubject&);

// Name, inputs and per come from the subject whichever maker is given, so two lists made from the
// same subjects can differ only in what make computed. The computing happens here, one subject
// after another.
std::vector<results::Pinned> pin_all(const std::vector<results::LibrarySubject>& subjects, Maker make) {
    std::vector<results::Pinned> pinned;
    for (const results::LibrarySubject& s : subjects) {
        pinned.push_back(results::pin_results(s.name, s.inputs, make(s), s.per, kSamplesPerSubject));
    }
    return pinned;
}

// Free functions, because Maker is a plain function pointer and cannot hold a call on a member.
std::vector<float> reference(const results::LibrarySubject& s) { return s.reference(); }
std::vector<float> library(const results::LibrarySubject& s) { return s.library(); }

int run(const std::string& command, const std::string& path, const std::vector<std::string>& paths) {
    std::vector<host::Plugin> plugins;
    // All plug-ins are opened before the subjects are made: the grid subjects keep pointers into
    // this vector, which must not grow afterwards. Being declared first, it is also destroyed
    // after them.
    for (const std::string& p : paths) plugins.push_back(host::Plugin::open(p));
    const std::vector<results::LibrarySubject> subjects = results::library_subjects(plugins);
    if (command == "write") {
        // Only the references are written, so the library's forms never decide what is pinned.
        results::write_golden(path, results::golden_text(pin_all(subjects, reference), kHeader));
        std::printf("golden: wrote %s\n", path.c_str());
        return 0;
    }
    const std::vector<results::Pinned> golden = results::read_golden(path);
    // Both comparisons run before their results are joined; putting the calls straight into the &&
    // would skip the library's report whenever a reference differs.
    const bool references = results::matches_golden(path, golden, pin_all(subjects, reference), "reference: ");
    const bool forms = results::matches_golden(path, golden, pin_all(subjects, library), "library: ");
    return references && forms ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc < 4 || (command != "check" && command != "write")) {
        std::fprintf(stderr, "usage: %s check|write FILE PLUGIN.so...\n", argv[0]);
        return 2;
    }
    try {
        return run(command, argv[2], std::vector<std::string>(argv + 3, argv + argc));
    } catch (const host::Error& e) {
        // Status 2 tells a run that could not be done, such as an unreadable file, from status 1
        // for results that differ.
        std::fprintf(stderr, "golden: %s\n", e.what());
        return 2;
    }
}
