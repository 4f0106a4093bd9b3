// Arbitrary text, NUL bytes included, as a prototype. Text that parses must
// come back unchanged from its own formatted form; text that does not must
// give one host::Error whose message is a single printable line. Any other
// exception ends the run.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "host/error.h"
#include "host/prototype.h"

namespace {

bool printable_line(const char* s) {
    for (; *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::Prototype parsed;
    try {
        parsed = host::parse_prototype(text);
    } catch (const host::Error& e) {
        if (!printable_line(e.what())) {
            std::fprintf(stderr, "message is not one printable line: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    if (parsed.arguments.size() > host::kMaxArguments || !(host::parse_prototype(host::format_call(parsed)) == parsed)) {
        std::fprintf(stderr, "\"%s\" does not round-trip\n", host::format_call(parsed).c_str());
        std::abort();
    }
    return 0;
}
