/*
 * Checks that release_unused_stack lets a thread give back the resident stack pages it touched
 * earlier, and that the thread can then use deep stack again. resident_kib_of finds the mapping
 * that holds a local variable's address and returns its Rss figure in KiB. It returns -1 when no
 * mapping or Rss line is found.
 */
#include "data/thread_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace omra {
namespace {

// Resident KiB of the mapping of this process that holds `address`, from /proc/self/smaps.
long resident_kib_of(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream in("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    std::uintptr_t low = 0, high = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping header starts with "low-high" in hex, and any other line fails this parse and
    // leaves `inside` unchanged. So only the Rss line after the matching header is read.
    if (range >> std::hex >> low >> dash >> high && dash == '-') {
      inside = low <= at && at < high;
      continue;
    }
    if (inside && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
  }
  return -1;
}

// Touches `kib` KiB of stack below the caller's frame.
[[gnu::noinline]] void go_deep(std::size_t kib) {
  // The alloca block belongs to this frame, and memset writes every byte of it. Each of the `kib`
  // KiB is therefore touched and stays resident after the function returns.
  char* deep = static_cast<char*>(__builtin_alloca(kib * 1024));
  std::memset(deep, 1, kib * 1024);
  // The empty asm with a memory clobber keeps the compiler from removing the memset as a dead
  // store.
  asm volatile("" : : "r"(deep) : "memory");
}

TEST(ReleaseUnusedStack, AThreadKeepsOnlyTheStackItUsesAndCanGoDeepAgain) {
  long deep = 0, released = 0, again = 0;
  std::thread([&] {
    const char here = 0;
    go_deep(256);
    deep = resident_kib_of(&here);
    release_unused_stack();
    released = resident_kib_of(&here);
    go_deep(256);
    again = resident_kib_of(&here);
  }).join();
  EXPECT_GE(deep, 256);
  // Touching 256 KiB must show at least 256 KiB resident, and after the release at most 32 KiB may
  // remain.
  EXPECT_LE(released, 32) << "deep " << deep;
  EXPECT_GE(again, 256);
}

}  // namespace
}  // namespace omra
