#include "data/stop_flag.h"

namespace omra {

void StopFlag::store(bool on) {
  {
    // Under the lock, so a waiter that has just found it clear is already asleep when told.
    std::lock_guard lock(mutex_);
    on_.store(on);
    if (on) ++sets_;
  }
  if (on) set_.notify_all();
}

bool StopFlag::wait_for(std::chrono::milliseconds length) const {
  std::unique_lock lock(mutex_);
  const std::uint64_t seen = sets_;
  const auto ended = [&] { return on_.load() || sets_ != seen; };
  // Ten years and more are "until set": the clock's sum would overflow long before its end.
  if (length >= std::chrono::hours(24 * 3650)) {
    set_.wait(lock, ended);
    return true;
  }
  return set_.wait_until(lock, std::chrono::steady_clock::now() + length, ended);
}

}  // namespace omra
