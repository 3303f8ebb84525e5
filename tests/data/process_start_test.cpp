#include "data/process_start.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "data/process.h"
#include "data/thread_caches.h"

namespace omra {
namespace {

// The child's lines, started with GLIBC_TUNABLES set to `tunables` (nullptr: unset).
std::string run_with(const char* tunables) {
  if (tunables != nullptr) {
    ::setenv("GLIBC_TUNABLES", tunables, 1);
  } else {
    ::unsetenv("GLIBC_TUNABLES");
  }
  const std::optional<std::string> printed = run_capture({OMRA_PROCESS_START_CHILD});
  ::unsetenv("GLIBC_TUNABLES");
  EXPECT_TRUE(printed);
  return printed.value_or("");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kOff = "caches unknown\nfutex table system-wide\n";
#else
constexpr const char* kOff = "caches off\nfutex table system-wide\n";
#endif

// Started with the caches on, the program starts again with them off; what it then has in its
// environment, and passes on, is what it was started with, other settings of glibc included.
// Either way the process that runs keeps to the system-wide table of waiting threads.
TEST(ProcessStart, AgainWithoutThreadCachesItsEnvironmentAsItWasOnTheSystemWideFutexTable) {
  EXPECT_EQ(run_with(nullptr), std::string("start again\ntunables (unset)\n") + kOff);
  EXPECT_EQ(run_with("glibc.malloc.arena_max=4"),
            std::string("start again\ntunables glibc.malloc.arena_max=4\n") + kOff);
  // Already off: no second start, and the setting stays.
  const std::string off(kNoThreadCaches);
  EXPECT_EQ(run_with(off.c_str()), "start first\ntunables " + off + "\n" + kOff);
}

}  // namespace
}  // namespace omra
