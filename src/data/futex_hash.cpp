#include "data/futex_hash.h"

#include <sys/prctl.h>

namespace omra {
namespace {

// From the kernel's prctl interface (6.16 and later); the C library's headers may predate it.
constexpr int kPrFutexHash = 78;
constexpr unsigned long kPrFutexHashSetSlots = 1;
// No slots of its own: the system-wide table.
constexpr unsigned long kSystemWideTable = 0;

}  // namespace

void use_system_wide_futex_hash() {
  // An older kernel refuses the option, and has only the system-wide table.
  (void)::prctl(kPrFutexHash, kPrFutexHashSetSlots, kSystemWideTable, 0UL, 0UL);
}

}  // namespace omra
