// Reading the command line: a cursor over the words, and strict readers for
// numbers, sizes, pairs and ranges that reject what they cannot read whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace swatch {

// "--name=value" reads as the two words "--name value", for every option.
class Arguments {
public:
    Arguments(int argc, char** argv, int first);

    bool done() const { return next_ >= words_.size(); }
    const std::string& peek() const { return words_[next_]; }
    std::string take() { return words_[next_++]; }
    // The word after an option, such as the FILE of "-o FILE".
    std::string value_of(const std::string& option);
    // Whether any word asks for help: "--help" or "-h".
    bool wants_help() const;

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Range {
    double low = 0;
    double high = 1;
};

// Any text strtof reads whole: decimals, exponents, "inf", "nan", hex.
float parse_float(const std::string& text, const std::string& what);
int parse_int(const std::string& text, const std::string& what, int low, int high);
// "WxH", each side 1..kMaxSide pixels.
Size parse_size(const std::string& text);
// "X,Y", two finite numbers.
void parse_pair(const std::string& text, const std::string& what, float& x, float& y);
// A finite scale above zero.
float parse_scale(const std::string& text);
// "LO:HI" with finite LO below HI, or "auto" (an empty optional).
std::optional<Range> parse_range(const std::string& text);

inline constexpr int kMaxSide = 16384;

}  // namespace swatch
