#pragma once
// What the program does first thing in main, before any other thread exists, and what the
// benchmarks that run it do the same way: it may start itself again without glibc's per-thread
// caches (thread_caches.h), then keeps to the system-wide table of waiting threads
// (futex_hash.h). Both are settings of the process that thousands of threads make worth it.

namespace omra {

void start_process(char** argv);

}  // namespace omra
