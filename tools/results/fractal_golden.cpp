// Compares the fractal sums that swatch computes over the plug-ins named on
// the command line, or with --library those of libshadeops over whole
// arrays, with the committed file of their pinned results, naming every sum
// whose bits changed; or, run on purpose after an intended change, writes
// that file afresh from swatch's sums.
//
// usage: shadeops_fractal_golden check|write FILE PLUGIN.so...
//        shadeops_fractal_golden check FILE --library
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "binding.h"
#include "fractal.h"
#include "fractal_cases.h"
#include "golden_file.h"
#include "host/error.h"
#include "host/plugin.h"
#include "pinned_results.h"
#include "shadeops/fractal.h"

namespace {

constexpr int kSamplesPerSubject = 8;

const char kHeader[] =
    "# The exact results of every fractal sum of shadeops_fractal.h, over a few\n"
    "# parameter sets each and fixed inputs of every kind (the point, then the\n"
    "# angle of srdnoise): per sum a hash of every result bit (every NaN as one\n"
    "# value) and its first calls in full. Written from swatch's sums over the\n"
    "# plug-ins; checked by the tests FractalGolden*. After a change meant to\n"
    "# alter results, and only then, regenerate it with:\n"
    "# cmake --build --preset release --target regenerate_fractal_golden\n";

// The row of the plug-ins that the sum is taken over.
const host::Row& row_of(const std::vector<host::Plugin>& plugins, const results::FractalCase& c,
                        const host::Plugin*& plugin) {
    // Both arrays are indexed by the case's noise, so their order must follow the values of
    // SHADEOPS_IMPROVEDNOISE and its fellows.
    static const char* const kFamilies[] = {"improvednoise", "simplexnoise", "srdnoise", "cellularnoise"};
    static const char* const kCalls[] = {"float improvednoise(point)", "float simplexnoise(point)",
                                         "float srdnoise(point, float)", "float cellularnoise(point)"};
    // The edges sum needs the form of cellularnoise with two further outputs; every other kind
    // uses the one-value form of its noise.
    const std::string call = c.kind == SHADEOPS_EDGES ? "void cellularnoise(point, float, float)" : kCalls[c.noise];
    for (const host::Plugin& p : plugins) {
        if (p.family() == kFamilies[c.noise]) {
            // The first plug-in of the family wins. The caller gets a pointer into its own vector,
            // which must therefore stay in place while the pointer is used.
            plugin = &p;
            return p.match(host::parse_prototype(call));
        }
    }
    throw host::Error(std::string("no plug-in of the family ") + kFamilies[c.noise] + " given");
}

// swatch's sum of one case, with the storage of its calls.
struct SwatchSum {
    SwatchSum(const host::Plugin& plugin, const host::Row& row, const swatch::FractalOptions& options)
        : binding(plugin, row), fractal(binding, options), sampler(fractal) {}
    // Members are built in the order declared here, and each is made from the one before, so this
    // order has to stay: binding, fractal, sampler.
    swatch::Binding binding;
    swatch::Fractal fractal;
    swatch::Fractal::Sampler sampler;
};

results::Subject swatch_subject(const std::vector<host::Plugin>& plugins, const results::FractalCase& c,
                                std::uint64_t seed) {
    swatch::FractalOptions options;
    // The cast relies on swatch::FractalKind numbering its kinds as the SHADEOPS_ constants do.
    options.kind = static_cast<swatch::FractalKind>(c.kind);
    options.octaves = c.octaves;
    options.lacunarity = c.lacunarity;
    options.gain = c.gain;
    options.offset = c.offset;
    options.amount = c.amount;
    options.width = c.width;
    const host::Plugin* plugin = nullptr;
    const host::Row& row = row_of(plugins, c, plugin);
    // Held by a shared pointer because std::function must be copyable: copies of the subject share
    // one SwatchSum, which also stays at one address. As they share its call storage too, a
    // subject may run on only one thread at a time.
    const auto sum = std::make_shared<SwatchSum>(*plugin, row, options);
    results::Subject subject;
    subject.name = c.name();
    subject.argument_count = c.argument_count();
    subject.seed = seed;
    // One call at a time: the arguments are put into the binding's frame, the sampler sums over
    // it, and the result becomes the only slot.
    subject.call = [sum](const std::vector<float>& arguments, std::vector<float>& slots) {
        slots.assign(1, sum->sampler.at(sum->binding.frame(arguments)));
    };
    return subject;
}

// The library's sum of one case, every input in one call.
results::Subject library_subject(const results::FractalCase& c, std::uint64_t seed) {
    // The defaults supply the kind and noise; the case then overrides the five numeric parameters,
    // so the pinned sums do not hang on their default values.
    shadeops_fractal_params params = shadeops_fractal_defaults(c.kind, c.noise);
    params.octaves = c.octaves;
    params.lacunarity = c.lacunarity;
    params.gain = c.gain;
    params.offset = c.offset;
    params.amount = c.amount;
    results::Subject subject;
    subject.name = c.name();
    subject.argument_count = c.argument_count();
    subject.seed = seed;
    const std::optional<float> width = c.width;
    // Parameters and width are captured by value, since the call runs after this function has
    // returned. Filling call_all instead of call is what hands over all inputs together.
    subject.call_all = [params, width](const std::vector<std::vector<float>>& arguments,
                                       std::vector<std::vector<float>>& slots) {
        const std::size_t n = arguments.size();
        std::vector<float> in[4], widths(n, width.value_or(0.0f)), out(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Turns a list of calls into one array per argument: a call {x, y, z, angle} at index
            // i lands in in[0][i] to in[3][i]. For noises without an angle in[3] stays empty.
            for (std::size_t a = 0; a < arguments[i].size(); ++a) in[a].push_back(arguments[i][a]);
        }
        // A null angle array stands for a noise that takes none, and a null width array for the
        // plain form. The zeros that widths holds in that case are never passed on.
        const int status = shadeops_fractal(&params, in[0].data(), in[1].data(), in[2].data(),
                                            in[3].empty() ? nullptr : in[3].data(), width ? widths.data() : nullptr,
                                            out.data(), n);
        if (status != 0) throw host::Error(std::string("shadeops_fractal: ") + shadeops_status_string(status));
        // slots must already hold an entry per call, as only the entries themselves are assigned
        // here.
        for (std::size_t i = 0; i < n; ++i) slots[i].assign(1, out[i]);
    };
    return subject;
}

// The subjects pinned on every core, each by one thread.
std::vector<results::Pinned> pin_all(const std::vector<results::Subject>& subjects) {
    // Sized before any thread starts, so each thread writes its own elements without a lock and
    // the results keep the order of the subjects, whichever finishes first.
    std::vector<results::Pinned> pinned(subjects.size());
    // Each fetch hands out an index once. Threads take the next subject as they become free, which
    // evens out sums of very different cost, such as 32 octaves against none.
    std::atomic<std::size_t> next{0};
    std::string failure;
    std::mutex failure_lock;
    // hardware_concurrency may return 0 when the count is unknown; at least one thread must run,
    // or nothing would be pinned.
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& t : threads) {
        t = std::thread([&] {
            // An exception that left the thread's function would end the process, so the message
            // is kept and thrown again after the join. The failing thread stops, the others carry
            // on with the remaining subjects, and the last failure recorded is the one reported.
            try {
                for (std::size_t i; (i = next++) < subjects.size();) {
                    pinned[i] = results::pin(subjects[i], kSamplesPerSubject);
                }
            } catch (const host::Error& e) {
                const std::lock_guard<std::mutex> hold(failure_lock);
                failure = e.what();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // Read without the lock, which is sound only because every thread has been joined.
    if (!failure.empty()) throw host::Error(failure);
    return pinned;
}

std::vector<results::Pinned> pin_swatch(const std::vector<std::string>& plugin_paths) {
    std::vector<host::Plugin> plugins;
    // The subjects are bound to elements of this vector, so it is filled completely before the
    // first subject is made and lives until pin_all has returned.
    plugins.reserve(plugin_paths.size());
    for (const std::string& path : plugin_paths) plugins.push_back(host::Plugin::open(path));
    std::vector<results::Subject> subjects;
    // Seeds count up from 1000 in the order of fractal_cases, so the first case has 1000 and the
    // third 1002. pin_library must start and count the same way, or the two would sum over
    // different inputs and could not be checked against one file.
    std::uint64_t seed = 1000;
    for (const results::FractalCase& c : results::fractal_cases()) subjects.push_back(swatch_subject(plugins, c, seed++));
    return pin_all(subjects);
}

std::vector<results::Pinned> pin_library() {
    std::vector<results::Subject> subjects;
    std::uint64_t seed = 1000;
    for (const results::FractalCase& c : results::fractal_cases()) subjects.push_back(library_subject(c, seed++));
    return pin_all(subjects);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // The library form takes exactly three arguments, with --library in the place of the first
    // plug-in.
    const bool library = argc == 4 && std::string(argv[3]) == "--library";
    // Writing with --library is refused, because the pinned file comes from swatch's sums alone
    // and the library is only held against it.
    if (argc < 4 || (command != "check" && command != "write") || (library && command != "check")) {
        std::fprintf(stderr, "usage: %s check|write FILE PLUGIN.so...\n       %s check FILE --library\n", argv[0],
                     argv[0]);
        return 2;
    }
    try {
        const std::vector<results::Pinned> got =
            library ? pin_library() : pin_swatch(std::vector<std::string>(argv + 3, argv + argc));
        // The exit status is whatever check_golden or write_golden returns; wrong usage and a
        // host::Error both give 2.
        return command == "check" ? results::check_golden(argv[2], got) : results::write_golden(argv[2], got, kHeader);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "golden: %s\n", e.what());
        return 2;
    }
}
