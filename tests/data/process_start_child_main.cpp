// Child of the process start tests: starts as the program does, then prints what it sees.
//   start        whether this is a start again, with the setting in the environment
//   tunables     GLIBC_TUNABLES as the program now has it, "(unset)" when it has none
//   caches       "off" when a freed small block is the heap's free memory at once (no thread
//                cache took it), "on" when not; "unknown" under AddressSanitizer, whose own
//                allocator replaces glibc's
//   futex table  once other threads run: "system-wide", or "own" when the process has a table
//                of its own; "system-wide" too on a kernel that has no tables per process

#include <malloc.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "data/process_start.h"
#include "data/thread_caches.h"

int main(int, char** argv) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const bool again = std::getenv("OMRA_GLIBC_TUNABLES_BEFORE") != nullptr && tunables != nullptr &&
                     std::strstr(tunables, omra::kNoThreadCaches.data()) != nullptr;
  omra::start_process(argv);
  std::printf("start %s\n", again ? "again" : "first");
  const char* now = std::getenv("GLIBC_TUNABLES");
  std::printf("tunables %s\n", now != nullptr ? now : "(unset)");
#if defined(__SANITIZE_ADDRESS__)
  std::printf("caches unknown\n");
#else
  void* volatile block = std::malloc(64);
  const std::size_t before = mallinfo2().fordblks;
  std::free(block);
  std::printf("caches %s\n", mallinfo2().fordblks > before ? "off" : "on");
#endif
  // The kernel gives a process its own table when its second thread starts.
  std::thread([] {}).join();
  constexpr int kPrFutexHash = 78;
  constexpr int kGetSlots = 2;
  const int slots = ::prctl(kPrFutexHash, kGetSlots, 0UL, 0UL, 0UL);
  std::printf("futex table %s\n", slots > 0 ? "own" : "system-wide");
  return 0;
}
