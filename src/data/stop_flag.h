#pragma once
// A flag that a thread sleeps on until a deadline: setting it ends every wait at once, and a
// wait that is not ended lasts to its deadline without waking in between. Reads and writes
// look like those of an atomic boolean.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace omra {

class StopFlag {
 public:
  StopFlag() = default;
  StopFlag(const StopFlag&) = delete;
  StopFlag& operator=(const StopFlag&) = delete;

  bool load() const { return on_.load(); }
  // Setting it wakes every thread waiting on it.
  void store(bool on);

  // Sleeps until the flag is set or `length` has passed. True when it is set, or was set
  // during the wait and cleared again since: a stop followed at once by a new start still
  // ends the wait it came in. A length too long for the clock waits for the flag alone.
  bool wait_for(std::chrono::milliseconds length) const;

 private:
  std::atomic<bool> on_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable set_;
  // Times it was set, under the mutex.
  std::uint64_t sets_ = 0;
};

}  // namespace omra
