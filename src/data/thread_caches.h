#pragma once
// glibc keeps freed small blocks in a cache of each thread's own. With two threads per account
// those blocks cost about 11 KiB per running account at 1,000 accounts, and the caches save no
// CPU that the benchmarks can see. glibc reads the setting that turns them off only when a
// program starts, from its environment.

#include <string_view>

namespace omra {

inline constexpr std::string_view kNoThreadCaches = "glibc.malloc.tcache_count=0";

// Called first thing in main: when the program was started with the caches on, starts it again
// (the same program, arguments and process) with them off. The environment that the program
// then has, and passes on to what it starts, is the one it was started with. Returns when the
// caches are off or the program cannot be started again.
void start_without_thread_caches(char** argv);

}  // namespace omra
