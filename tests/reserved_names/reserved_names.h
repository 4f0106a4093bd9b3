// Finds where shading-language source gives a name to something with one of
// the language's reserved words: a shader, a function, a parameter, a
// variable or a macro called "bump", "color" or "surface" is a syntax error
// for a real shader compiler, however fine it looks. Calls and types are not
// names: "texture(...)" and "float x" pass.
#pragma once

#include <string>
#include <vector>

namespace reserved_names {

struct Finding {
    int line = 0;
    std::string word;
};

// The words no name may be: built-in constructs, type names, storage words
// and shader kinds.
const std::vector<std::string>& reserved_words();

// Every declared name in the source that is a reserved word, in order.
std::vector<Finding> find(const std::string& source);

}  // namespace reserved_names
