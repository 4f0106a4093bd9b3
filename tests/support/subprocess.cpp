/*
 * Runs a program to its end and returns its output, error output and exit state. The parent reads
 * both pipes until they close and only then waits for the child, so a child with much to print can
 * finish. A child that stays silent too long gets one SIGINT.
 */
#include "support/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace testing_support {

Outcome run_program(const std::string& path, const std::vector<std::string>& args, int interrupt_ms,
                    const std::string& cwd) {
    int out[2], err[2];
    // Close-on-exec leaves the child only the copies made by dup2 as its stdout and stderr.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, its pipe would never report end of file. With these
    // closed, the loop below also ends when the spawn failed.
    close(out[1]);
    close(err[1]);

    Outcome run;
    // Both pipes are drained together, so that a child filling one never
    // blocks on it while the other is read.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_pipes = 2;
    for (int ready; open_pipes > 0 && (ready = poll(fds, 2, interrupt_ms)) >= 0;) {
        // The timeout restarts with each poll, so it measures silence, not total running time.
        // After the signal, -1 makes poll wait without limit.
        if (ready == 0) {
            kill(pid, SIGINT);
            interrupt_ms = -1;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so the closed pipe isn't reported again.
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    if (spawned != 0) throw std::runtime_error("cannot start " + path);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives status -1 and the signal's number; one that exits gives its
    // code and signal 0.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

}  // namespace testing_support
