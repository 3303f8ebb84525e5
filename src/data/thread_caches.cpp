#include "data/thread_caches.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

// The environment is read and changed only here, first thing in main, before any thread.
// NOLINTBEGIN(concurrency-mt-unsafe)
namespace omra {
namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
// Set for the second start only: "=" and the value GLIBC_TUNABLES had, or "" when it had none.
constexpr const char* kBefore = "OMRA_GLIBC_TUNABLES_BEFORE";

void put_back(const char* before) {
  if (before[0] == '=') {
    ::setenv(kTunables, before + 1, 1);
  } else {
    ::unsetenv(kTunables);
  }
}

}  // namespace

void start_without_thread_caches(char** argv) {
  if (const char* before = std::getenv(kBefore)) {
    // The second start: glibc has read the setting; what the program passes on is as it was.
    const std::string was = before;
    ::unsetenv(kBefore);
    put_back(was.c_str());
    return;
  }
  const char* current = std::getenv(kTunables);
  const std::string tunables = current != nullptr ? current : "";
  if (tunables.find(kNoThreadCaches) != std::string::npos) return;
  const std::string before = current != nullptr ? "=" + tunables : "";
  const std::string with = tunables.empty() ? std::string(kNoThreadCaches)
                                            : tunables + ":" + std::string(kNoThreadCaches);
  ::setenv(kBefore, before.c_str(), 1);
  ::setenv(kTunables, with.c_str(), 1);
  ::execv("/proc/self/exe", argv);
  // Not started again: on with the caches as they are.
  ::unsetenv(kBefore);
  put_back(before.c_str());
}

}  // namespace omra
// NOLINTEND(concurrency-mt-unsafe)
