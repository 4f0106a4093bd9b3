// Runs a program as a child process and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

Outcome run_program(const std::string& path, const std::vector<std::string>& args);

}  // namespace testing_support
