#pragma once
// Child processes started directly with an argument vector: no shell ever sees the arguments.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace omra {

// Where a child's standard output and error go: a descriptor of the caller's, or -1 to leave
// the stream as the child inherits it.
struct ChildOutput {
  int stdout_fd = -1;
  int stderr_fd = -1;
};

// Starts argv[0] (looked up on PATH unless it holds a '/') with SIGPIPE at its default, as a
// shell would start it. Returns its pid, which the caller must reap; nothing when it could not
// be started.
std::optional<pid_t> spawn_process(const std::vector<std::string>& argv,
                                   const ChildOutput& output = {});

// Runs argv[0] (looked up on PATH) and returns its standard output; its exit status is not
// looked at. Nothing when it cannot be started or waited for.
std::optional<std::string> run_capture(const std::vector<std::string>& argv);

// Starts argv[0] (looked up on PATH) and reaps it on a detached thread, which then calls
// `exited` (when given) with its exit status: the exit code, or 128 plus the number of the
// signal that ended it. False when it could not be started.
bool spawn_detached(const std::vector<std::string>& argv,
                    std::function<void(int status)> exited = {});

}  // namespace omra
