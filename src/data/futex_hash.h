#pragma once
// Since Linux 6.16 a process has a hash table of its own for the threads that wait on its
// locks and conditions, sized for the number of processors, not of threads: 32 slots on eight
// processors. With two threads per account asleep on a condition each, every lock or wake-up
// of the process then walks a chain of dozens of sleepers. The system-wide table, which a
// process had before, is sized for thousands.

namespace omra {

// Called first thing in main, before any other thread: the process keeps to the system-wide
// table. Does nothing on a kernel without tables per process.
void use_system_wide_futex_hash();

}  // namespace omra
