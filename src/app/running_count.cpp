#include "app/running_count.h"

#include <algorithm>

#include "records/account.h"

namespace omra {

void RunningCount::note_change() const {
  changes_->fetch_add(1);
}

std::function<void()> RunningCount::change_notifier() const {
  return [changes = changes_] { changes->fetch_add(1); };
}

std::size_t RunningCount::update(const std::vector<std::shared_ptr<Account>>& accounts) {
  // Read before counting, and noted after the flag changed: a change while counting makes the
  // next update count again.
  const std::uint64_t changes = changes_->load();
  if (counted_changes_ != changes || counted_accounts_ != accounts.size()) {
    running_ = static_cast<std::size_t>(std::count_if(accounts.begin(), accounts.end(),
                                                      [](const auto& a) { return a->running(); }));
    counted_changes_ = changes;
    counted_accounts_ = accounts.size();
  }
  return running_;
}

}  // namespace omra
