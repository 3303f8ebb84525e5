/*
 * Starts child processes with posix_spawnp from an argument vector, optionally pointing their
 * stdout and stderr at caller descriptors. run_capture hands spawn_process the write end of a
 * pipe, reads the read end to end of file and then reaps the child. spawn_detached gives the pid
 * to a detached thread that reaps it and reports the status. wait_child is where children are
 * reaped and a wait status becomes an exit code.
 */
#include "data/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "data/detached_thread.h"

extern char** environ;

namespace omra {
namespace {

// The pointers borrow from argv's strings, so argv must outlive the returned array.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// SIGPIPE is ignored in this process; a child gets the default back, as a shell would give it.
struct SpawnAttr {
  SpawnAttr() {
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttr() { posix_spawnattr_destroy(&attr); }
  posix_spawnattr_t attr;
};

// Retries only when a signal interrupts the wait. status_out gets the exit code, or 128 plus the
// signal number (SIGKILL gives 137), or 0 for any other status.
bool wait_child(pid_t pid, int* status_out = nullptr) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) {
      if (status_out != nullptr)
        *status_out = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                            : 0;
      return true;
    }
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::optional<pid_t> spawn_process(const std::vector<std::string>& argv,
                                   const ChildOutput& output) {
  if (argv.empty()) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output.stdout_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, output.stdout_fd, STDOUT_FILENO);
  if (output.stderr_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, output.stderr_fd, STDERR_FILENO);
  auto args = c_argv(argv);
  pid_t pid = 0;
  SpawnAttr attr;
  const int rc = posix_spawnp(&pid, args[0], &actions, &attr.attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp reports failure in its return value, and no child exists then.
  if (rc != 0) return std::nullopt;
  return pid;
}

std::optional<std::string> run_capture(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  int fds[2];
  // O_CLOEXEC keeps both ends out of the child except the one dup2'd onto its stdout.
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const std::optional<pid_t> pid = spawn_process(argv, {.stdout_fd = fds[1]});
  // The parent's copy of the write end must be closed first, or read would never see end of file.
  close(fds[1]);
  if (!pid) {
    close(fds[0]);
    return std::nullopt;
  }

  std::string out;
  char buf[512];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(fds[0]);
  // Draining comes before waiting: a child that fills the pipe would otherwise block while the
  // parent waits for it.
  if (!wait_child(*pid)) return std::nullopt;
  return out;
}

bool spawn_detached(const std::vector<std::string>& argv, std::function<void(int status)> exited) {
  const std::optional<pid_t> pid = spawn_process(argv);
  if (!pid) return false;
  // The pid and the callback are moved into the thread, which outlives this call. exited runs on
  // that thread.
  start_detached_or_abort([pid = *pid, exited = std::move(exited)] {
    int status = 0;
    if (wait_child(pid, &status) && exited) exited(status);
  });
  return true;
}

}  // namespace omra
