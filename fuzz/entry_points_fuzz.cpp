// Arbitrary bit patterns in the argument slots of every row of every plug-in
// the build makes. The first two bytes pick a row among all of them; each
// following four bytes are the bits of one argument single, in slot order
// (missing ones are zero). A call must return 0, write nothing outside its
// slots, leave the result slot of a void row alone, give the same bits
// whatever its result slot held before, and, in the families that promise it,
// give NaN in every result single when any argument single is NaN.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/frame.h"
#include "host/plugin.h"
#include "shadeops_plugins.h"

namespace {

// Families whose every result single is NaN when any coordinate is NaN.
bool propagates_nan(const std::string& family) { return family == "simplexnoise"; }

struct Target {
    const host::Plugin* plugin;
    const host::Row* row;
};

std::vector<host::Plugin> plugins;
std::vector<Target> targets;

[[noreturn]] void fail(const Target& t, const char* what) {
    std::fprintf(stderr, "%s: \"%s\": %s\n", t.plugin->path().c_str(), t.row->text.c_str(), what);
    std::abort();
}

std::uint32_t bits(float f) { return __builtin_bit_cast(std::uint32_t, f); }

// The bits of argument single i: four bytes of data, zero past its end.
float single(const std::uint8_t* data, size_t size, size_t i) {
    std::uint32_t word = 0;
    if (4 * i < size) std::memcpy(&word, data + 4 * i, std::min<size_t>(size - 4 * i, 4));
    return __builtin_bit_cast(float, word);
}

// The frame for the row with argument singles from data and every single of
// slot 0 set to fill.
host::Frame frame_for(const host::Row& row, const std::uint8_t* data, size_t size, float fill) {
    host::Frame frame(*row.prototype);
    for (int k = 0; k < frame.width(0); ++k) frame.slot(0)[k] = fill;
    size_t i = 0;
    for (int s = 1; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) frame.slot(s)[k] = single(data, size, i++);
    }
    return frame;
}

bool any_argument_nan(const host::Frame& frame) {
    for (int s = 1; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) {
            if (std::isnan(frame.slot(s)[k])) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plugins.reserve(std::size(shadeops_build::kPlugins));
    for (const char* name : shadeops_build::kPlugins) {
        plugins.push_back(host::Plugin::open(std::string(shadeops_build::kPluginDir) + "/" + name + ".so"));
    }
    for (const host::Plugin& plugin : plugins) {
        for (const host::Row& row : plugin.rows()) {
            const Target t{&plugin, &row};
            if (!row.entry) fail(t, "the row does not resolve");
            targets.push_back(t);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return -1;
    const Target& t = targets[(data[0] | data[1] << 8) % targets.size()];
    data += 2;
    size -= 2;

    host::Frame frame = frame_for(*t.row, data, size, __builtin_bit_cast(float, host::Frame::kGuard));
    const bool nan_argument = any_argument_nan(frame);
    if (frame.call(t.row->entry) != 0) fail(t, "returned non-zero");
    if (!frame.guards_intact()) fail(t, "wrote outside its slots");

    const bool is_void = t.row->prototype->result == host::Type::Void;
    if (is_void && frame.written(0)) fail(t, "wrote the result slot of a void row");

    host::Frame again = frame_for(*t.row, data, size, 0.0f);
    again.call(t.row->entry);
    for (int s = is_void ? 1 : 0; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) {
            if (bits(frame.slot(s)[k]) != bits(again.slot(s)[k])) fail(t, "depends on what the result slot held");
        }
    }

    if (nan_argument && propagates_nan(t.plugin->family())) {
        for (int k = 0; k < frame.width(0); ++k) {
            if (!std::isnan(frame.slot(0)[k])) fail(t, "a NaN coordinate gave a number");
        }
    }
    return 0;
}
