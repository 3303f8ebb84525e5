/*
 * Starts test child processes with posix_spawn and collects what they print through a pipe, under
 * a deadline. run_child builds on spawn_child and wait_child, and it reaps every child it managed
 * to start.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace omra::test {

pid_t spawn_child(const std::vector<std::string>& args, int stdout_fd) {
  std::vector<char*> argv;
  // These pointers point into args, which must outlive the spawn; argv[0] is used as a path, with
  // no PATH search.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int wait_child(pid_t pid) {
  int status = 0;
  // Retries when a signal interrupts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

ChildRun run_child(const std::vector<std::string>& args, std::chrono::seconds limit,
                   const std::function<bool(std::string_view)>& enough) {
  ChildRun run;
  int pipe_fds[2];
  // O_CLOEXEC keeps both ends out of the child, except for the copy that dup2 places on its
  // standard output.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
  const pid_t pid = spawn_child(args, pipe_fds[1]);
  ::close(pipe_fds[1]);
  if (pid <= 0) {
    ::close(pipe_fds[0]);
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buf[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{pipe_fds[0], POLLIN, 0};
    // A time-out or failed poll loops again, and the deadline check at the top ends the loop.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
    // End-of-file or a read error counts as the child having finished.
    if (n <= 0) {
      run.finished = true;
      break;
    }
    run.printed.append(buf, static_cast<std::size_t>(n));
    if (enough && enough(run.printed)) break;
  }
  ::close(pipe_fds[0]);
  if (!run.finished) ::kill(pid, SIGKILL);
  run.status = wait_child(pid);
  return run;
}

}  // namespace omra::test
