/*
 * Splits the command line into words behind a cursor and converts texts to numbers, sizes, pairs
 * and ranges. The parse functions build on read_float or check digits themselves, and throw
 * host::Error quoting any text they cannot accept whole. Arguments does not know which words are
 * options, and peek and take do no bounds check, so callers must test done first, as value_of
 * does.
 */
#include "options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "host/error.h"

namespace swatch {
namespace {

enum class Read { Number, NotNumber, TooLarge };

// strtof over the whole text: anything left over is not a number.
Read read_float(const std::string& text, float& out) {
    // strtof would skip leading white space, and for empty text it would leave end at the
    // terminator, which would pass as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return Read::NotNumber;
    char* end = nullptr;
    // strtof does not clear errno on success, so an older ERANGE would be mistaken for its own.
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    if (*end != '\0') return Read::NotNumber;
    // An overflow reads as infinity; an infinity the text spells is fine.
    return errno == ERANGE && std::isinf(out) ? Read::TooLarge : Read::Number;
}

bool read_finite(const std::string& text, float& out) {
    return read_float(text, out) == Read::Number && std::isfinite(out);
}

}  // namespace

Arguments::Arguments(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        const size_t equals = word.find('=');
        // Splits at the first equals sign only, so "--a=b=c" gives "--a" and "b=c". A word with a
        // single dash stays whole.
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            words_.push_back(word.substr(0, equals));
            words_.push_back(word.substr(equals + 1));
        } else {
            words_.push_back(word);
        }
    }
}

bool Arguments::wants_help() const {
    for (const std::string& word : words_) {
        if (word == "--help" || word == "-h") return true;
    }
    return false;
}

std::string Arguments::value_of(const std::string& option) {
    if (done()) throw host::Error("option " + option + " needs a value");
    return take();
}

float parse_float(const std::string& text, const std::string& what) {
    float value = 0;
    switch (read_float(text, value)) {
    case Read::NotNumber:
        throw host::Error(what + " '" + text + "' is not a number");
    case Read::TooLarge:
        throw host::Error(what + " '" + text + "' is beyond the range of a float");
    case Read::Number:
        break;
    }
    return value;
}

int parse_int(const std::string& text, const std::string& what, int low, int high) {
    long value = 0;
    char* end = nullptr;
    errno = 0;
    // Demanding a digit first refuses signs and spaces; end then stays null, which the next test
    // treats as bad.
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || errno == ERANGE || value < low || value > high) {
        throw host::Error("bad " + what + " '" + text + "': expected a whole number from " + std::to_string(low) +
                          " to " + std::to_string(high));
    }
    return static_cast<int>(value);
}

Size parse_size(const std::string& text) {
    const size_t x = text.find('x');
    const auto side = [&](const std::string& part) {
        // At most five digits keeps stoi within int. A result of 0 marks a bad side and fails the
        // check below.
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return 0;
        const int n = std::stoi(part);
        return n <= kMaxSide ? n : 0;
    };
    Size size;
    if (x != std::string::npos) size = {side(text.substr(0, x)), side(text.substr(x + 1))};
    if (size.width < 1 || size.height < 1) {
        throw host::Error("bad size '" + text + "': expected WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide));
    }
    return size;
}

void parse_pair(const std::string& text, const std::string& what, float& x, float& y) {
    const size_t comma = text.find(',');
    // x may already have been overwritten when the second number turns out to be bad.
    if (comma == std::string::npos || !read_finite(text.substr(0, comma), x) || !read_finite(text.substr(comma + 1), y)) {
        throw host::Error("bad " + what + " '" + text + "': expected X,Y, two finite numbers");
    }
}

float parse_scale(const std::string& text) {
    float scale = 0;
    // A scale so small that it reads as zero is refused here, although read_float accepts it.
    if (!read_finite(text, scale) || !(scale > 0)) {
        throw host::Error("bad scale '" + text + "': expected a finite number above 0");
    }
    return scale;
}

std::optional<Range> parse_range(const std::string& text) {
    if (text == "auto") return std::nullopt;
    const size_t colon = text.find(':');
    Range range;
    float low = 0, high = 0;
    // The ends are compared as floats, so two that round to the same float are refused and the
    // span is never zero.
    if (colon == std::string::npos || !read_finite(text.substr(0, colon), low) ||
        !read_finite(text.substr(colon + 1), high) || !(low < high)) {
        throw host::Error("bad range '" + text + "': expected LO:HI, finite with LO below HI, or auto");
    }
    range.low = low;
    range.high = high;
    return range;
}

}  // namespace swatch
