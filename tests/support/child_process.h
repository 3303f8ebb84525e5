#pragma once
// Child processes of tests: started directly with an argument vector, their standard output
// read while they run.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace omra::test {

// Starts args[0] (a path) with the test's environment; its standard output goes to
// `stdout_fd` when that is not -1. Returns the pid, or -1.
pid_t spawn_child(const std::vector<std::string>& args, int stdout_fd = -1);

// Waits for the child and returns its wait status.
int wait_child(pid_t pid);

struct ChildRun {
  // The child ended by itself within the time limit.
  bool finished = false;
  int status = 0;
  std::string printed;
};

// Runs the child with its standard output read until it ends, the limit passes or `enough`
// says so of what it has printed; a child still running then is killed.
ChildRun run_child(const std::vector<std::string>& args, std::chrono::seconds limit,
                   const std::function<bool(std::string_view printed)>& enough = {});

}  // namespace omra::test
