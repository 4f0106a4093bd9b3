/*
 * Draws a reproducible set of inputs from a seed, runs a subject over them and reduces the results
 * to a hash and a few full samples. row_subject wraps a plug-in row so that its arguments and its
 * slots after the call become flat lists of singles, and pin feeds such a subject the inputs for
 * its argument count and seed. pin_results does the same reduction for results already computed as
 * one array.
 */
#include "pinned_results.h"

#include <cmath>
#include <memory>

#include "host/error.h"
#include "host/frame.h"
#include "support/samples.h"

namespace results {
namespace {

constexpr int kSampledCalls = 1 << 16;

std::string file_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void BitHash::add(float f) {
    const std::uint32_t bits = std::isnan(f) ? 0x7fc00000u : __builtin_bit_cast(std::uint32_t, f);
    // The bytes are taken low first by shifting, so the hash does not depend on the machine's byte
    // order.
    for (int byte = 0; byte < 4; ++byte) hash_ = (hash_ ^ ((bits >> (8 * byte)) & 0xff)) * 0x100000001b3ull;
}

// Comparing bits keeps 0 and -0 apart, which == would not.
bool same_result(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           __builtin_bit_cast(std::uint32_t, a) == __builtin_bit_cast(std::uint32_t, b);
}

// Sampled inputs, one in eight with a special value at a random place, then
// each special value at every place and in every place at once.
std::vector<std::vector<float>> pinned_inputs(int n, std::uint64_t seed) {
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(seed);
    std::vector<std::vector<float>> inputs;
    for (int i = 0; i < kSampledCalls; ++i) {
        std::vector<float> values = samples.coordinates(n);
        // This hits 8192 of the 65536 samples. Its draws come from the same generator as the
        // coordinates, so a change here alters the samples that follow. The test of n keeps the
        // remainder from dividing by zero.
        if (i % 8 == 0 && n > 0) values[samples.next_bits() % n] = specials[samples.next_bits() % specials.size()];
        inputs.push_back(std::move(values));
    }
    // Adds n + 1 inputs for each special value s: with n = 2 these are (s, y), (x, s) and (s, s).
    for (const float special : specials) {
        for (int position = 0; position < n; ++position) {
            std::vector<float> values = samples.coordinates(n);
            values[position] = special;
            inputs.push_back(std::move(values));
        }
        inputs.push_back(std::vector<float>(n, special));
    }
    return inputs;
}

Pinned pin_results(const std::string& name, const std::vector<std::vector<float>>& inputs,
                   const std::vector<float>& results, std::size_t per_call, int sample_count) {
    Pinned pinned{name, 0, {}};
    BitHash hash;
    for (const float f : results) hash.add(f);
    for (std::size_t c = 0; c < inputs.size() && static_cast<int>(c) < sample_count; ++c) {
        // Call c starts at c * per_call: with 3 singles per call, call 2 covers results 6 to 8.
        const auto first = results.begin() + static_cast<std::ptrdiff_t>(c * per_call);
        pinned.samples.push_back({inputs[c], std::vector<float>(first, first + static_cast<std::ptrdiff_t>(per_call))});
    }
    pinned.hash = hash.value();
    return pinned;
}

Pinned pin(const Subject& subject, int sample_count) {
    const std::vector<std::vector<float>> inputs = pinned_inputs(subject.argument_count, subject.seed);
    std::vector<std::vector<float>> slots(inputs.size());
    if (subject.call_all) {
        subject.call_all(inputs, slots);
    } else {
        for (size_t i = 0; i < inputs.size(); ++i) subject.call(inputs[i], slots[i]);
    }
    Pinned pinned{subject.name, 0, {}};
    BitHash hash;
    for (size_t i = 0; i < inputs.size(); ++i) {
        for (const float f : slots[i]) hash.add(f);
        if (static_cast<int>(pinned.samples.size()) < sample_count) pinned.samples.push_back({inputs[i], slots[i]});
    }
    pinned.hash = hash.value();
    return pinned;
}

Subject row_subject(const host::Plugin& plugin, const host::Row& row) {
    if (!row.prototype || !row.entry) {
        throw host::Error(plugin.path() + ": row \"" + row.text + "\" does not " + (row.prototype ? "resolve" : "parse"));
    }
    // Copies of the function share this frame and overwrite its slots, so they must not run at the
    // same time.
    const auto frame = std::make_shared<host::Frame>(*row.prototype);
    int n = 0;
    // Slot 0 holds the result, so only the slots from 1 on count as arguments.
    for (int s = 1; s < frame->slot_count(); ++s) n += frame->width(s);
    const shadeop_fn entry = row.entry;
    Subject subject;
    subject.name = file_name(plugin.path()) + " " + std::to_string(row.index) + " " + row.text;
    subject.argument_count = n;
    subject.seed = static_cast<std::uint64_t>(row.index) + 1;
    subject.call = [frame, entry](const std::vector<float>& arguments, std::vector<float>& slots) {
        for (int k = 0; k < frame->width(0); ++k) frame->slot(0)[k] = __builtin_bit_cast(float, host::Frame::kGuard);
        size_t next = 0;
        for (int s = 1; s < frame->slot_count(); ++s) {
            for (int k = 0; k < frame->width(s); ++k) frame->slot(s)[k] = arguments[next++];
        }
        frame->call(entry);
        slots.clear();
        // Argument slots are read back too, since a row may write results into them.
        for (int s = 0; s < frame->slot_count(); ++s) {
            slots.insert(slots.end(), frame->slot(s), frame->slot(s) + frame->width(s));
        }
    };
    return subject;
}

std::vector<Subject> row_subjects(const host::Plugin& plugin) {
    std::vector<Subject> subjects;
    for (const host::Row& row : plugin.rows()) subjects.push_back(row_subject(plugin, row));
    return subjects;
}

}  // namespace results
