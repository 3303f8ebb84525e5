#include "data/process_start.h"

#include "data/futex_hash.h"
#include "data/thread_caches.h"

namespace omra {

void start_process(char** argv) {
  // A start again makes a new process: what is set before it would be lost.
  start_without_thread_caches(argv);
  use_system_wide_futex_hash();
}

}  // namespace omra
