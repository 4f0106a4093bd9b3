/*
 * Turns prototype text into a Prototype and back into text. parse_prototype moves one Reader from
 * left to right through result type, name and bracketed argument types, and throws host::Error at
 * the first thing that does not fit, quoting the whole text. Type words are looked up in kTypes,
 * which also supplies the names format_call writes, so both directions share one spelling.
 */
#include "host/prototype.h"

#include <cctype>

#include "host/error.h"

namespace host {
namespace {

constexpr struct {
    Type type;
    std::string_view name;
} kTypes[] = {
    {Type::Void, "void"},   {Type::Float, "float"}, {Type::Point, "point"},
    {Type::Vector, "vector"}, {Type::Color, "color"}, {Type::Normal, "normal"},
};

// Control bytes are shown escaped, so that a message stays one line.
std::string printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A newline, 0x0a, becomes \x0a: high digit 0, low digit a. Without the unsigned cast,
        // bytes from 0x80 up could be negative and pass the < 0x20 test.
        if (u < 0x20 || u == 0x7f) {
            s += "\\x";
            s += kHex[u >> 4];
            s += kHex[u & 15];
        } else {
            s += c;
        }
    }
    return s;
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A cursor over the text that skips blanks and reads identifier words.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    std::string_view word() {
        skip_blanks();
        const size_t start = pos_;
        while (pos_ < text_.size() && is_word_char(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // A failed accept has still moved past the blanks, so a peek after it sees the offending
    // character.
    bool accept(char c) {
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool at_end() {
        skip_blanks();
        return pos_ == text_.size();
    }
    // The end of the text and a NUL inside it look alike here, so parse_prototype asks at_end
    // first.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::string_view type_name(Type type) {
    for (const auto& t : kTypes) {
        if (t.type == type) return t.name;
    }
    return "?";
}

std::optional<Type> parse_type(std::string_view word) {
    for (const auto& t : kTypes) {
        if (t.name == word) return t.type;
    }
    return std::nullopt;
}

int type_width(Type type) { return type == Type::Void || type == Type::Float ? 1 : 3; }

bool Prototype::operator==(const Prototype& other) const {
    // The name takes part, so a call named after the family differs from a row with its own name
    // even when all types agree.
    return result == other.result && name == other.name && arguments == other.arguments;
}

Prototype parse_prototype(std::string_view text) {
    const std::string quoted = "prototype \"" + printable(text) + "\": ";
    auto fail = [&](const std::string& what) { return Error(quoted + what); };
    auto type_of = [&](std::string_view word, const char* role) {
        if (word.empty()) throw fail(std::string("missing ") + role);
        const auto type = parse_type(word);
        if (!type) throw fail("unknown type '" + std::string(word) + "'");
        return *type;
    };

    Reader in(text);
    if (in.at_end()) throw fail("empty text");
    Prototype p;
    p.result = type_of(in.word(), "result type");
    p.name = std::string(in.word());
    if (p.name.empty()) throw fail("missing name");
    // word() takes digits too, so a name such as 3d gets this far.
    if (std::isdigit(static_cast<unsigned char>(p.name[0]))) throw fail("name '" + p.name + "' starts with a digit");
    if (!in.accept('(')) throw fail(in.at_end() ? "missing '('" : "unexpected '" + printable(std::string(1, in.peek())) + "' after the name");
    if (!in.accept(')')) {
        do {
            // Tested before the next type is read: sixteen arguments pass, and a seventeenth fails
            // whatever its type.
            if (p.arguments.size() == kMaxArguments) {
                throw fail("too many arguments (at most " + std::to_string(kMaxArguments) + ")");
            }
            // A comma demands another type, so "float f(float,)" fails here on an empty word.
            const Type arg = type_of(in.word(), "argument type");
            if (arg == Type::Void) throw fail("'void' is not an argument type");
            p.arguments.push_back(arg);
        } while (in.accept(','));
        if (!in.accept(')')) throw fail(in.at_end() ? "missing ')'" : "unexpected '" + printable(std::string(1, in.peek())) + "' in the arguments");
    }
    // Trailing spaces and tabs are accepted, a trailing newline is not.
    if (!in.at_end()) throw fail("unexpected text after ')'");
    return p;
}

std::string format_call(const Prototype& prototype) {
    std::string s = std::string(type_name(prototype.result)) + " " + prototype.name + "(";
    for (size_t i = 0; i < prototype.arguments.size(); ++i) {
        if (i) s += ", ";
        s += type_name(prototype.arguments[i]);
    }
    return s + ")";
}

}  // namespace host
