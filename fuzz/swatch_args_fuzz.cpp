// Arbitrary words as the command line of "swatch render": the input split at
// NUL bytes into words. Reading them must end in a request or in one
// host::Error, and a request must hold only what the readers promise: a size
// within bounds, a finite origin, a scale above zero, a range with LO below
// HI. Any other exception, or a request outside those bounds, ends the run.
// No plug-in is opened and no file is written: only the reading is fuzzed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/error.h"
#include "render_request.h"

namespace {

constexpr size_t kMaxWords = 64;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "accepted a request with %s\n", what);
    std::abort();
}

void check(const swatch::RenderRequest& r) {
    const swatch::RenderSettings& s = r.settings;
    if (s.size.width < 1 || s.size.height < 1 || s.size.width > swatch::kMaxSide || s.size.height > swatch::kMaxSide) {
        fail("a bad size");
    }
    if (!std::isfinite(s.origin_x) || !std::isfinite(s.origin_y)) fail("a non-finite origin");
    if (!(s.scale > 0) || !std::isfinite(s.scale)) fail("a bad scale");
    if (s.range && !(s.range->low < s.range->high)) fail("an empty range");
    if (r.depth != 8 && r.depth != 16) fail("a bad depth");
    if (s.threads < 0 || s.threads > 1024) fail("a bad thread count");
    if (r.output_file.empty()) fail("no output file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::vector<std::string> words(1, "swatch");
    words.emplace_back();
    for (size_t i = 0; i < size && words.size() <= kMaxWords; ++i) {
        if (data[i] == '\0') {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    swatch::Arguments args(static_cast<int>(argv.size()), argv.data(), 1);
    try {
        check(swatch::parse_render_request(args));
    } catch (const host::Error&) {
    }
    return 0;
}
