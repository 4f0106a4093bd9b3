/*
 * Turns pinned results into the text of the golden file and back, and compares two sets of them
 * subject by subject. On the way out, golden_text builds the whole text and write_golden puts it
 * in place. On the way in, read_golden loads the file and parse_golden rebuilds the subjects,
 * which matches_golden then hands to differences and missing, so that changed, unpinned and absent
 * subjects are all reported. What the text helpers write, the parser must accept, so both sides
 * change together.
 */
#include "golden_file.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "host/error.h"

namespace results {
namespace {

// NaN is spelled out before snprintf sees it, because the C library may print a sign or payload
// with it. Infinities come out as "inf", which strtof reads back. The longest text, such as
// -1.17549435e-38, fits the buffer easily.
std::string text_of(float f) {
    if (std::isnan(f)) return "nan";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", f);
    return buffer;
}

std::string texts_of(const std::vector<float>& values) {
    std::string text;
    for (const float f : values) text += " " + text_of(f);
    return text;
}

std::string call_line(const Sample& s) { return "call" + texts_of(s.arguments) + " ->" + texts_of(s.slots); }

// Each word must be used up whole: "1.5x" stops strtof at the x and throws. Text without words
// gives an empty vector. errno is not consulted, so a denormal that sets ERANGE still comes back
// as its value.
std::vector<float> singles_of(const std::string& text, int line_number) {
    std::istringstream words(text);
    std::vector<float> values;
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const float f = std::strtof(word.c_str(), &end);
        if (end != word.c_str() + word.size()) {
            throw host::Error("line " + std::to_string(line_number) + ": '" + word + "' is not a single");
        }
        values.push_back(f);
    }
    return values;
}

// The sizes are compared first because the loop indexes b by the length of a.
bool same_results(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (!same_result(a[k], b[k])) return false;
    }
    return true;
}

// Pads to 16 digits, so 255 becomes 00000000000000ff; parse_golden refuses a hash of another
// length.
std::string hex(std::uint64_t v) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
    return buffer;
}

}  // namespace

std::string golden_text(const std::vector<Pinned>& pinned, const std::string& header) {
    std::string text = header;
    for (const Pinned& p : pinned) {
        text += "[" + p.name + "]\nhash " + hex(p.hash) + "\n";
        for (const Sample& s : p.samples) text += call_line(s) + "\n";
    }
    return text;
}

std::vector<Pinned> parse_golden(const std::string& text) {
    std::vector<Pinned> pinned;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const auto fail = [&](const std::string& why) {
            throw host::Error("line " + std::to_string(number) + ": " + why);
        };
        // Empty lines must go before the tests below, since front and back need at least one
        // character.
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // The name is what stands between the brackets; the hash stays 0 and the samples empty
            // until later lines fill them in.
            pinned.push_back({line.substr(1, line.size() - 2), 0, {}});
        } else if (pinned.empty()) {
            fail("expected a line [name] before '" + line + "'");
        } else if (line.rfind("hash ", 0) == 0) {
            char* end = nullptr;
            const std::string digits = line.substr(5);
            pinned.back().hash = std::strtoull(digits.c_str(), &end, 16);
            if (digits.size() != 16 || *end) fail("'" + digits + "' is not a hash of 16 hex digits");
        } else if (line.rfind("call", 0) == 0 && line.find(" ->") != std::string::npos) {
            const size_t arrow = line.find(" ->");
            // For "call 1 2 -> 3" the arrow is found at 8, so the arguments are the four
            // characters " 1 2" from 4 on and the slots are " 3" from 11 on. A negative number
            // cannot be taken for the arrow, which needs the '>'.
            pinned.back().samples.push_back(
                {singles_of(line.substr(4, arrow - 4), number), singles_of(line.substr(arrow + 3), number)});
        } else {
            fail("expected [name], hash or call, not '" + line + "'");
        }
    }
    return pinned;
}

std::vector<std::string> differences(const std::vector<Pinned>& golden, const std::vector<Pinned>& got) {
    // Holds pointers into golden, valid only during this call. If a name occurs twice in the file,
    // the later subject is the one compared.
    std::map<std::string, const Pinned*> by_name;
    for (const Pinned& p : golden) by_name[p.name] = &p;
    std::vector<std::string> found;
    for (const Pinned& p : got) {
        const auto it = by_name.find(p.name);
        if (it == by_name.end()) {
            found.push_back(p.name + ": not pinned");
            continue;
        }
        const Pinned& want = *it->second;
        // The hash alone decides; the samples only explain a difference. When the change lies
        // beyond the sampled calls, the hash line is reported by itself.
        if (want.hash == p.hash) continue;
        found.push_back(p.name + ": results changed (hash " + hex(want.hash) + ", now " + hex(p.hash) + ")");
        for (size_t i = 0; i < p.samples.size(); ++i) {
            const Sample& s = p.samples[i];
            // The arguments are compared too, so a changed input shows up even where the slots
            // agree.
            if (i < want.samples.size() && same_results(want.samples[i].arguments, s.arguments) &&
                same_results(want.samples[i].slots, s.slots)) {
                continue;
            }
            const std::string was = i < want.samples.size() ? texts_of(want.samples[i].slots) : " (none)";
            found.push_back("    call" + texts_of(s.arguments) + ": was" + was + ", now" + texts_of(s.slots));
        }
    }
    return found;
}

std::vector<std::string> missing(const std::vector<Pinned>& golden, const std::vector<Pinned>& got) {
    std::map<std::string, bool> made;
    for (const Pinned& p : got) made[p.name] = true;
    std::vector<std::string> names;
    for (const Pinned& p : golden) {
        if (!made.count(p.name)) names.push_back(p.name);
    }
    return names;
}

std::vector<Pinned> read_golden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw host::Error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return parse_golden(text.str());
    } catch (const host::Error& e) {
        throw host::Error(path + ": " + e.what());
    }
}

void write_golden(const std::string& path, const std::string& text) {
    // Beside the target, so that the rename stays within one file system and the old file remains
    // until the new text is written.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings a failed write to light before the rename; the end of the block
        // then closes the stream.
        if (!out.flush()) throw host::Error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw host::Error("cannot replace " + path);
}

bool matches_golden(const std::string& path, const std::vector<Pinned>& golden, const std::vector<Pinned>& got,
                    const std::string& maker) {
    // Both lists are made before the verdict, so one run names every changed and every missing
    // subject.
    const std::vector<std::string> changed = differences(golden, got);
    const std::vector<std::string> lacking = missing(golden, got);
    for (const std::string& line : changed) std::fprintf(stderr, "%s%s\n", maker.c_str(), line.c_str());
    for (const std::string& name : lacking) std::fprintf(stderr, "%s%s: pinned but not made\n", maker.c_str(), name.c_str());
    if (changed.empty() && lacking.empty()) {
        std::printf("golden: %sthe %zu subjects of %s give their pinned results\n", maker.c_str(), got.size(),
                    path.c_str());
        return true;
    }
    std::fprintf(stderr, "golden: %sresults differ from %s; if the change is intended, regenerate it\n",
                 maker.c_str(), path.c_str());
    return false;
}

int check_golden(const std::string& path, const std::vector<Pinned>& got) {
    return matches_golden(path, read_golden(path), got, "") ? 0 : 1;
}

int write_golden(const std::string& path, const std::vector<Pinned>& got, const std::string& header) {
    write_golden(path, golden_text(got, header));
    std::printf("golden: wrote %s\n", path.c_str());
    return 0;
}

}  // namespace results
