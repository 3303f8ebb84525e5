/*
 * Tests spawn_process: the child gets SIGPIPE back at its default action even though the parent
 * ignores it, and its output goes to the descriptors given. No pid comes back when the program
 * cannot start.
 */
#include "data/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace omra {
namespace {

// Waits for the child and gives its exit code, or -1 when it ended any other way, such as by a
// signal.
int exit_status(pid_t pid) {
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SpawnProcess, ChildGetsSigpipeBackAndTheGivenOutputs) {
  // As in the program, which ignores SIGPIPE.
  struct sigaction old {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &old), 0);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  // The mask of ignored signals; SIGPIPE (13) is bit 12.
  const auto pid = spawn_process({"sh", "-c", "grep SigIgn /proc/self/status; echo to-stderr >&2"},
                                 {.stdout_fd = fileno(out), .stderr_fd = fileno(err)});
  // The child's signal state was fixed when it started, so restoring the parent's old action here
  // does not change what the child saw.
  sigaction(SIGPIPE, &old, nullptr);
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(exit_status(*pid), 0);

  auto read_all = [](std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  };
  const std::string line = read_all(out);
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  // The mask is hex after the seven-character "SigIgn:" prefix; stoull skips the tab before the
  // digits.
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
  EXPECT_EQ(read_all(err), "to-stderr\n");
}

TEST(SpawnProcess, NothingWhenTheProgramCannotStart) {
  EXPECT_FALSE(spawn_process({}).has_value());
  EXPECT_FALSE(spawn_process({"/nonexistent/omra-no-such-program"}).has_value());
}

}  // namespace
}  // namespace omra
