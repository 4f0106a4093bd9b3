// Runs a program as a child process and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the child did not exit normally
    int signal = 0;   // the signal that ended the child, if one did
    std::string out;
    std::string err;
};

// With interrupt_ms of 0 or more, the child gets SIGINT once that many
// milliseconds have passed. A non-empty cwd is the folder the child runs in.
Outcome run_program(const std::string& path, const std::vector<std::string>& args, int interrupt_ms = -1,
                    const std::string& cwd = "");

}  // namespace testing_support
