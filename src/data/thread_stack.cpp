#include "data/thread_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace omra {

namespace {

// How deep below the caller's frame the wait that follows goes, with room to spare: a
// condition variable's timed wait through the C library to the futex call.
constexpr std::uintptr_t kWaitDepth = 1024;

// The lowest address of the calling thread's stack; 0 when it cannot be read.
std::uintptr_t stack_low() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  return known ? reinterpret_cast<std::uintptr_t>(low) : 0;
}

}  // namespace

void release_unused_stack() {
  // Read once per thread: a thread's stack does not move.
  thread_local const std::uintptr_t low = stack_low();
  if (low == 0) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // What the caller does next, a timed condition wait down to its system call, stays
  // resident; a whole page more would cost every sleeping thread a page.
  const std::uintptr_t end = (here - kWaitDepth) & ~(page - 1);
  if (end <= low) return;
  // The stack's bounds come as numbers; no pointer to derive them from.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  (void)madvise(reinterpret_cast<void*>(low), end - low, MADV_DONTNEED);
}

}  // namespace omra
