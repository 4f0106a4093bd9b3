// The one kind of failure the stand-in host reports: a message that names
// what was wrong (a path, a symbol, a prototype), fit for one line on stderr.
#pragma once

#include <stdexcept>

namespace host {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
