#include "reserved_names/reserved_names.h"

#include <algorithm>
#include <cctype>

namespace reserved_names {
namespace {

const std::vector<std::string> kTypes = {"float", "point", "vector", "normal", "color", "matrix", "string", "void"};
const std::vector<std::string> kStorage = {"uniform", "varying", "output", "extern"};
const std::vector<std::string> kKinds = {"surface", "displacement", "light", "volume", "imager", "transformation"};
const std::vector<std::string> kConstructs = {"bump", "texture", "environment", "shadow", "illuminate", "solar", "gather"};

bool in(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

struct Token {
    std::string text;  // an identifier, or one character of punctuation; "" for literals
    int line = 0;
    bool name = false;  // an identifier
};

// Identifiers and punctuation; comments dropped, string and number literals
// kept as empty tokens, so that they still separate what stands around them.
// Preprocessor lines are read apart: a #define's name and parameters are
// names, its body is code of its own; other directives are passed over.
class Scanner {
public:
    explicit Scanner(const std::string& source) : s_(source) {}

    // The code outside directives, and each #define body, as units.
    std::vector<std::vector<Token>> units(std::vector<Token>& macro_names) {
        std::vector<std::vector<Token>> out(1);
        bool line_start = true;
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
                line_start = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (line_start && c == '#') {
                directive(out, macro_names);
            } else {
                line_start = false;
                token(out.front(), false);
            }
        }
        return out;
    }

private:
    char peek(size_t ahead = 0) const { return at_ + ahead < s_.size() ? s_[at_ + ahead] : '\0'; }

    // One token into unit; with in_directive, a newline not escaped ends the
    // directive and is left in place.
    void token(std::vector<Token>& unit, bool in_directive) {
        const char c = peek();
        if (c == '/' && peek(1) == '*') {
            at_ += 2;
            while (at_ < s_.size() && !(peek() == '*' && peek(1) == '/')) {
                if (peek() == '\n') ++line_;
                ++at_;
            }
            at_ += 2;
        } else if (c == '/' && peek(1) == '/') {
            while (at_ < s_.size() && peek() != '\n') ++at_;
        } else if (c == '"') {
            ++at_;
            while (at_ < s_.size() && peek() != '"' && !(in_directive && peek() == '\n')) {
                if (peek() == '\\') ++at_;
                if (peek() == '\n') ++line_;
                ++at_;
            }
            ++at_;
            unit.push_back({"", line_, false});
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = at_;
            while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_') ++at_;
            unit.push_back({s_.substr(start, at_ - start), line_, true});
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
            while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '.' ||
                   ((peek() == '+' || peek() == '-') && (s_[at_ - 1] == 'e' || s_[at_ - 1] == 'E'))) {
                ++at_;
            }
            unit.push_back({"", line_, false});
        } else if (c == '\\' && peek(1) == '\n') {
            at_ += 2;
            ++line_;
        } else {
            ++at_;
            unit.push_back({std::string(1, c), line_, false});
        }
    }

    void directive(std::vector<std::vector<Token>>& out, std::vector<Token>& macro_names) {
        ++at_;
        std::vector<Token> words;
        while (at_ < s_.size() && peek() != '\n') {
            if (std::isspace(static_cast<unsigned char>(peek()))) {
                ++at_;
            } else {
                token(words, true);
            }
        }
        if (words.empty() || words[0].text != "define" || words.size() < 2) return;
        macro_names.push_back(words[1]);
        size_t body = 2;
        if (words.size() > 2 && words[2].text == "(") {
            for (body = 3; body < words.size() && words[body].text != ")"; ++body) {
                if (words[body].name) macro_names.push_back(words[body]);
            }
            ++body;
        }
        if (body < words.size()) out.emplace_back(words.begin() + body, words.end());
    }

    const std::string& s_;
    size_t at_ = 0;
    int line_ = 1;
};

bool is(const std::vector<Token>& t, size_t i, const char* text) { return i < t.size() && t[i].text == text; }
bool name_at(const std::vector<Token>& t, size_t i) { return i < t.size() && t[i].name; }

// Declarations start statements, and each parameter of a shader or function.
// A statement that starts otherwise ("Ci = ...", "if (...)") holds no name,
// so a cast such as "float texture(...)" inside an expression is no name.
void declarations(const std::vector<Token>& t, std::vector<Finding>& found) {
    auto take = [&](size_t i) {
        if (name_at(t, i) && in(reserved_words(), t[i].text)) found.push_back({t[i].line, t[i].text});
    };
    auto skip_words = [&](size_t i, const std::vector<std::string>& words) {
        while (name_at(t, i) && in(words, t[i].text)) ++i;
        return i;
    };
    bool start = true;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string& text = t[i].text;
        if (text == ";" || text == "{" || text == "}") {
            start = true;
            continue;
        }
        if (!start) {
            // "for (float i = 0; ...)" declares in its parentheses.
            start = text == "(" && i > 0 && t[i - 1].text == "for";
            continue;
        }
        start = false;
        const size_t j = skip_words(i, kStorage);
        if (name_at(t, j) && in(kKinds, t[j].text)) {
            take(j + 1);
            if (is(t, j + 2, "(")) start = true, i = j + 2;
            continue;
        }
        if (!name_at(t, j) || !in(kTypes, t[j].text) || !name_at(t, j + 1)) continue;
        take(j + 1);
        if (is(t, j + 2, "(")) {
            // A function: its parameters follow.
            start = true;
            i = j + 2;
            continue;
        }
        // The rest of the declaration: more names after commas at its own
        // depth, up to the ";" or the ")" of a parameter list.
        int depth = 0;
        size_t m = j + 2;
        for (; m < t.size(); ++m) {
            const std::string& p = t[m].text;
            if (p == "(" || p == "[") ++depth;
            if ((p == ")" || p == "]") && depth-- == 0) break;
            if (p == ";" || p == "{" || p == "}") break;
            if (p == "," && depth == 0) take(skip_words(skip_words(m + 1, kStorage), kTypes));
        }
        i = m - 1;
    }
}

}  // namespace

const std::vector<std::string>& reserved_words() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all = kConstructs;
        for (const auto* group : {&kTypes, &kStorage, &kKinds}) all.insert(all.end(), group->begin(), group->end());
        return all;
    }();
    return words;
}

std::vector<Finding> find(const std::string& source) {
    std::vector<Token> macro_names;
    std::vector<Finding> found;
    for (const std::vector<Token>& unit : Scanner(source).units(macro_names)) declarations(unit, found);
    for (const Token& m : macro_names) {
        if (in(reserved_words(), m.text)) found.push_back({m.line, m.text});
    }
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return found;
}

}  // namespace reserved_names
