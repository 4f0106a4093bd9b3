// Prints one 64-bit digest per row of every plug-in named on the command
// line: a hash of the bits of every slot after each call, over a fixed set of
// inputs of every kind (plain, integers, halves, tiny negatives, a step from a
// cell boundary, large, ties between axes, and the special values in every
// position). Every NaN hashes as one value, since its payload and sign depend
// on the order of operands. Plug-ins built by any compiler at any optimisation
// level must print the same lines.
//
// usage: shadeops_digest PLUGIN.so...
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/frame.h"
#include "host/plugin.h"
#include "support/samples.h"

namespace {

constexpr int kSampledCalls = 1 << 16;

// FNV-1a over the canonical bits of each single.
class Digest {
public:
    void add(float f) {
        const std::uint32_t bits = std::isnan(f) ? 0x7fc00000u : __builtin_bit_cast(std::uint32_t, f);
        for (int byte = 0; byte < 4; ++byte) {
            hash_ = (hash_ ^ ((bits >> (8 * byte)) & 0xff)) * 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Calls the row with values as its argument singles and adds every slot.
void add_call(const host::Row& row, host::Frame& frame, const std::vector<float>& values, Digest& digest) {
    for (int k = 0; k < frame.width(0); ++k) frame.slot(0)[k] = __builtin_bit_cast(float, host::Frame::kGuard);
    size_t next = 0;
    for (int s = 1; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) frame.slot(s)[k] = values[next++];
    }
    frame.call(row.entry);
    for (int s = 0; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) digest.add(frame.slot(s)[k]);
    }
}

std::uint64_t digest_row(const host::Row& row) {
    host::Frame frame(*row.prototype);
    int n = 0;
    for (int s = 1; s < frame.slot_count(); ++s) n += frame.width(s);
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(row.index + 1);
    Digest digest;
    for (int i = 0; i < kSampledCalls; ++i) {
        std::vector<float> values = samples.coordinates(n);
        if (i % 8 == 0 && n > 0) values[samples.next_bits() % n] = specials[samples.next_bits() % specials.size()];
        add_call(row, frame, values, digest);
    }
    for (const float special : specials) {
        for (int position = 0; position < n; ++position) {
            std::vector<float> values = samples.coordinates(n);
            values[position] = special;
            add_call(row, frame, values, digest);
        }
        add_call(row, frame, std::vector<float>(n, special), digest);
    }
    return digest.value();
}

std::string file_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PLUGIN.so...\n", argv[0]);
        return 2;
    }
    try {
        for (int a = 1; a < argc; ++a) {
            const host::Plugin plugin = host::Plugin::open(argv[a]);
            for (const host::Row& row : plugin.rows()) {
                if (!row.entry) throw host::Error(plugin.path() + ": row \"" + row.text + "\" does not resolve");
                std::printf("%s %2d %016llx %s\n", file_name(plugin.path()).c_str(), row.index,
                            static_cast<unsigned long long>(digest_row(row)), row.text.c_str());
            }
        }
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
