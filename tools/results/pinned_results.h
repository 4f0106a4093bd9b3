// Pinned results: a function of the project is called over a fixed set of
// inputs of every kind, the same on every machine (plain values over many
// cells, integers, halves, tiny negatives, a step from a cell boundary, large
// values, ties between axes, and the special values in every position), and
// its results are summed up as one hash of their bits and a few calls in full.
// Every NaN counts as one value, since its payload and sign depend on the
// order of operands, which processors differ in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace results {

// Something whose results are pinned: a row of a plug-in, or a noise called
// directly.
struct Subject {
    std::string name;  // one line, which names it wherever it is made
    int argument_count = 0;
    std::uint64_t seed = 0;  // of its inputs
    // Calls it with argument_count singles and leaves every single of its
    // slots after the call in slots, the result first.
    std::function<void(const std::vector<float>& arguments, std::vector<float>& slots)> call;
    // Where set, used in place of call: every input at once, slots[i] for
    // arguments[i], for makers that compute whole arrays.
    std::function<void(const std::vector<std::vector<float>>& arguments, std::vector<std::vector<float>>& slots)>
        call_all;
};

// One call in full.
struct Sample {
    std::vector<float> arguments;
    std::vector<float> slots;
};

struct Pinned {
    std::string name;
    std::uint64_t hash = 0;
    std::vector<Sample> samples;  // the first calls
};

// FNV-1a over the bits of each single, every NaN as the quiet NaN 0x7fc00000.
class BitHash {
public:
    void add(float f);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Whether two singles are the same result: equal bits, or both NaN.
bool same_result(float a, float b);

// The inputs a subject of argument_count singles is called with, the same
// on every machine for a seed.
std::vector<std::vector<float>> pinned_inputs(int argument_count, std::uint64_t seed);

// Calls the subject with every input and keeps the first sample_count calls.
Pinned pin(const Subject& subject, int sample_count);

// Pins results computed elsewhere: per_call singles of results for each of
// the inputs in turn, the first sample_count calls kept in full.
Pinned pin_results(const std::string& name, const std::vector<std::vector<float>>& inputs,
                   const std::vector<float>& results, std::size_t per_call, int sample_count);

// A row of the plug-in, named "<file name> <row index> <prototype>", its
// inputs seeded by the row index. A call sets the result slot to a guard NaN
// first, fills the argument slots and keeps every slot. Throws host::Error
// for a row that does not parse or resolve.
Subject row_subject(const host::Plugin& plugin, const host::Row& row);
std::vector<Subject> row_subjects(const host::Plugin& plugin);

// The periodic lattice noise at the coordinates (one to four) with a period
// for each axis.
using PeriodicNoise = float (*)(const std::vector<float>& coordinates, const int (&periods)[4]);

// The periodic lattice noises of one to four coordinates, over a few sets
// of periods each, called directly: no plug-in exports them. The noise is
// the lattice core's where none is given.
std::vector<Subject> periodic_noise_subjects(PeriodicNoise noise = nullptr);

}  // namespace results
