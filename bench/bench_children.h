#pragma once
// What the many-accounts benchmarks share: the processes they start (the standalone fake game
// server, the program's start-up and workers, a bare libcurl replay), talked to through their
// standard output and signals, and what /proc says of a process from outside.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"

namespace omra::bench {

// ------------------------------------------------------------ /proc figures of a process
// A member of /proc/<pid>/status or smaps_rollup ("VmRSS:", "Pss:", "Threads:") in its unit; 0
// when absent. `pid` 0 is this process.
std::int64_t proc_field(pid_t pid, const char* file, const std::string& name);

struct Usage {
  std::int64_t rss_kib = 0;
  std::int64_t pss_kib = 0;
  std::int64_t threads = 0;
  std::int64_t descriptors = 0;
};
Usage usage_of(pid_t pid);
std::int64_t descriptors_of(pid_t pid);

// User and system time of the whole process, threads that ended included, in seconds.
double cpu_seconds(pid_t pid);
// Voluntary and involuntary context switches of the process's live threads.
std::int64_t context_switches(pid_t pid);

// ------------------------------------------------------------ child processes
// A child whose standard output is read line by line; killed when this goes.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The next whole line printed, without its end; nothing when none came within `limit`.
  std::optional<std::string> next_line(std::chrono::milliseconds limit);
  // Sends `signal` and returns the first line printed after it that starts with `prefix`.
  std::optional<std::string> ask(int signal, const std::string& prefix,
                                 std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

// The standalone fake game server on a free port of 127.0.0.1, writing its request log to
// `request_log` when that is not empty. Its overview carries generals and buildings, as the
// game's does, so each account's settings get lists of their own at login.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& request_log = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  const std::string& origin() const { return origin_; }
  // Requests received so far, counted by the server.
  std::int64_t requests();

 private:
  std::filesystem::path scenario_;
  Child child_;
  std::string origin_;
};

// The running benchmark program, to start itself in another mode.
std::string self_path();

// A folder with the program's files for `accounts` accounts ("acc0".."accN-1" on "s1", no
// settings of their own, as a user adds them) on the server at `origin`, with the round
// interval `loop_min`; removed when this goes.
class ProgramFiles {
 public:
  ProgramFiles(const std::string& origin, int accounts, int loop_min);
  ~ProgramFiles();
  ProgramFiles(const ProgramFiles&) = delete;
  ProgramFiles& operator=(const ProgramFiles&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// ------------------------------------------------------------ in the child
// Points the program at the endpoints file of a ProgramFiles folder (OMRA_ENDPOINTS), before
// anything reads the endpoints.
void use_endpoints_of(const std::filesystem::path& dir);

// The program without its window, as it starts with "auto_on_open": start-up from the files
// of `dir` (OMRA_ENDPOINTS set to its endpoints.json), then every account's worker, the i-th
// of n accounts `spread` x i / n after the first. Log lines are written to standard output, as
// the program writes them, which goes to /dev/null from here on; tell() writes to the standard
// output the process had.
class ProgramUnderTest {
 public:
  ProgramUnderTest(const std::filesystem::path& dir, std::chrono::milliseconds spread);

  // One line to the process's first standard output.
  void tell(const std::string& line) const;

  std::size_t accounts() const { return app_->accounts.size(); }
  // Accounts logged in, holding a player document, whose first round has begun.
  std::size_t in_rounds() const;
  // Rounds begun, all accounts together.
  std::uint64_t rounds() const;
  // Looks every `step` until every account is in its rounds, or a minute passes without one
  // more (an account that cannot log in never gets there); calls `each_step` at each look.
  // Returns the accounts in their rounds.
  std::size_t wait_in_rounds(std::chrono::milliseconds step,
                             const std::function<void()>& each_step = {}) const;

 private:
  int told_ = -1;
  std::unique_ptr<AppState> app_;
};

}  // namespace omra::bench
