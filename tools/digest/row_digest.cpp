/*
 * Hashes what a row leaves in its frame over a fixed, reproducible series of calls, and writes and
 * reads listings of those hashes. row_digest draws the arguments, add_call runs the row and feeds
 * every slot to one running Hash, and line_of joins the result to the row's name and prototype.
 * The order of the draws and of the hashed singles is part of the digest, so changing either
 * changes every recorded value that depends on it.
 */
#include "row_digest.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/error.h"
#include "host/frame.h"
#include "support/samples.h"

namespace digest {
namespace {

constexpr int kSampledCalls = 1 << 16;

// FNV-1a over the canonical bits of each single. Every NaN hashes as one
// value, since its payload and sign depend on the order of operands.
class Hash {
public:
    // Takes the bytes from the lowest up by shifting, so the machine's byte order does not matter.
    // Zero and negative zero have different bits and so hash differently.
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
void add_call(const host::Row& row, host::Frame& frame, const std::vector<float>& values, Hash& hash) {
    // Refilled before each call, so that a result component the row fails to store hashes as a
    // fixed pattern and not as what the previous call left there.
    for (int k = 0; k < frame.width(0); ++k) frame.slot(0)[k] = __builtin_bit_cast(float, host::Frame::kGuard);
    size_t next = 0;
    // Deals values out in slot order; there must be at least as many as the argument slots have
    // singles.
    for (int s = 1; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) frame.slot(s)[k] = values[next++];
    }
    frame.call(row.entry);
    // Starts at slot 0 and goes on through the arguments, so a row that alters an argument changes
    // its digest too.
    for (int s = 0; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) hash.add(frame.slot(s)[k]);
    }
}

bool all_of(const std::string& word, const char* digits) {
    return !word.empty() && word.find_first_not_of(digits) == std::string::npos;
}

}  // namespace

std::uint64_t row_digest(const host::Row& row) {
    host::Frame frame(*row.prototype);
    // The number of argument singles, which is 4 for (point, float).
    int n = 0;
    for (int s = 1; s < frame.slot_count(); ++s) n += frame.width(s);
    const std::vector<float> specials = testing_support::special_values();
    // Seeded by the row's index, so moving a row within its table changes its digest.
    testing_support::Samples samples(row.index + 1);
    Hash hash;
    for (int i = 0; i < kSampledCalls; ++i) {
        std::vector<float> values = samples.coordinates(n);
        // Every eighth call gets one special value. The test of n keeps a row without arguments
        // from taking a remainder by zero. C++17 evaluates the right side first, so the special is
        // drawn before its position, an order the digest depends on.
        if (i % 8 == 0 && n > 0) values[samples.next_bits() % n] = specials[samples.next_bits() % specials.size()];
        add_call(row, frame, values, hash);
    }
    // Puts each special in each position alone, then in all at once: three calls per special when
    // n is 2, and one when n is 0.
    for (const float special : specials) {
        for (int position = 0; position < n; ++position) {
            std::vector<float> values = samples.coordinates(n);
            values[position] = special;
            add_call(row, frame, values, hash);
        }
        add_call(row, frame, std::vector<float>(n, special), hash);
    }
    return hash.value();
}

std::string plugin_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

Line line_of(const std::string& path, const host::Row& row) {
    return {plugin_name(path), row.index, row_digest(row), row.text};
}

std::string format(const Line& line) {
    char head[64];
    std::snprintf(head, sizeof head, " %2d %016" PRIx64 " ", line.row, line.digest);
    return line.plugin + head + line.text;
}

std::vector<Line> read_listing(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw host::Error("cannot read the digest listing '" + path + "': " + std::strerror(errno));
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream words(text);
        std::string plugin, row, value, prototype;
        words >> plugin >> row >> value >> std::ws;
        std::getline(words, prototype);
        // Checked before converting, so std::stoi and std::stoull meet only digits that fit and do
        // not throw errors of their own.
        const bool valid = !plugin.empty() && all_of(row, "0123456789") && row.size() <= 4 && value.size() == 16 &&
                           all_of(value, "0123456789abcdef") && !prototype.empty();
        if (!valid) {
            throw host::Error("digest listing '" + path + "' line " + std::to_string(number) +
                              " is not 'PLUGIN ROW DIGEST PROTOTYPE'");
        }
        lines.push_back({plugin, std::stoi(row), std::stoull(value, nullptr, 16), prototype});
    }
    return lines;
}

}  // namespace digest
