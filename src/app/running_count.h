#pragma once
// The window's count of running accounts, shown under the run controls. It is taken again from
// the accounts only after a start or stop was noted, or when the list's length changed, so a
// frame reads no account while nothing starts or stops, however many there are.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace omra {

struct Account;

class RunningCount {
 public:
  // After a running flag may have changed. Any thread.
  void note_change() const;
  // note_change for a thread that may outlive the window's state (a worker).
  std::function<void()> change_notifier() const;

  // The number of accounts whose running flag is set, counted again when a change was noted
  // or the list's length changed since the last count.
  std::size_t update(const std::vector<std::shared_ptr<Account>>& accounts);

 private:
  std::shared_ptr<std::atomic<std::uint64_t>> changes_ =
      std::make_shared<std::atomic<std::uint64_t>>(0);
  std::uint64_t counted_changes_ = UINT64_MAX;
  std::size_t counted_accounts_ = 0;
  std::size_t running_ = 0;
};

}  // namespace omra
