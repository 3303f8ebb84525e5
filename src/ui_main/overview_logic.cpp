// What the overview and the log panel show for the selected account.

#include "app/records/account.h"
#include "app/records/log.h"
#include "data/json_fields.h"
#include "ui_main/texts.h"
#include "ui_main/toolkit/format.h"
#include "ui_main/ui_logic.h"

namespace omra {

OverviewModel overview_model(const AppState& app) {
  OverviewModel m;
  const std::shared_ptr<Account> account = selected_account(app);
  if (!account) {
    m.kind = OverviewKind::no_account;
    return m;
  }
  // The published document is immutable, so holding the pointer is the copy.
  const JsonPtr player = account->player.get();
  if (!player) {
    m.kind = OverviewKind::no_player;
    m.not_logged_in_line =
        fill_template(text::kNotLoggedInLine, {account->user, upper_text(account->server)});
    m.summary = blank_summary();
    m.army = army_cells({});
    return m;
  }
  m.kind = OverviewKind::player;
  m.badge =
      online_badge_view(json_string(*player, "name"), account->server, account_has_client(*account),
                        account->running.load(), account->round_counter.load());
  m.summary = account_summary(*player);
  m.army = army_cells(army_counts(*player));
  return m;
}

std::vector<std::string> visible_log_lines(const AppState& app) {
  std::vector<std::string> lines;
  if (!app.log) return lines;
  std::optional<std::string> tag;
  if (const std::shared_ptr<Account> account = selected_account(app)) tag = account_tag(*account);
  const bool all = app.log_show_all;
  app.log->entries.with([&](const std::deque<LogEntry>& entries) {
    lines.reserve(entries.size());
    for (const LogEntry& e : entries) {
      if (all || !e.tag || (tag && *e.tag == *tag)) lines.push_back(e.line);
    }
  });
  return lines;
}

}  // namespace omra
