// Which lines of the shared log the log section shows.

#include "ui_main/log_panel.h"

#include <deque>
#include <optional>

#include "records/account.h"
#include "records/log.h"

namespace omra {

// With show-all on, every entry passes. Otherwise only untagged entries and those whose tag equals
// the selected account's tag pass, and with nothing selected only untagged ones do. Lines are
// copied inside the log's read callback.
std::vector<std::string> visible_log_lines(const AppState& app) {
  std::vector<std::string> lines;
  if (!app.log) return lines;
  std::optional<std::string> tag;
  if (const std::shared_ptr<Account> account = selected_account(app)) tag = account_tag(*account);
  const bool all = app.log_show_all;
  app.log->read([&](const std::deque<LogEntry>& entries) {
    lines.reserve(entries.size());
    for (const LogEntry& e : entries) {
      if (all || !e.tag || (tag && *e.tag == *tag)) lines.push_back(e.line);
    }
  });
  return lines;
}

}  // namespace omra
