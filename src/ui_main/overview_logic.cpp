// What the overview shows for the selected account.

#include "ui_main/overview.h"

#include "data/json_fields.h"
#include "data/unicode_text.h"
#include "records/account.h"
#include "toolkit/format.h"
#include "ui_main/texts.h"

namespace omra {

// Builds the name line from kBadgeName with the server upper-cased and picks the online mark from
// has_client alone, so a logged-in idle account shows online too. The round line is filled only
// while the account runs; otherwise round_line stays empty.
BadgeView online_badge_view(std::string_view name, std::string_view server, bool has_client,
                            bool running, std::uint64_t round_counter) {
  BadgeView v;
  v.name_line = fill_template(text::kBadgeName, {name, upper_text(server)});
  v.online = std::string(has_client ? text::kOnline : text::kOffline);
  if (running) v.round_line = fill_template(text::kRoundLine, {std::to_string(round_counter)});
  return v;
}

OverviewModel overview_model(const AppState& app) {
  OverviewModel m;
  const std::shared_ptr<Account> account = selected_account(app);
  if (!account) {
    m.kind = OverviewKind::no_account;
    return m;
  }
  // The published document is immutable, so holding the pointer is the copy.
  const JsonPtr player = account_player(*account);
  // A selected account without a player document still gets a blank summary and an all-zero army
  // grid, so the frame keeps its layout before login.
  if (!player) {
    m.kind = OverviewKind::no_player;
    m.not_logged_in_line = display_text(
        fill_template(text::kNotLoggedInLine, {account->user, upper_text(account->server)}));
    m.summary = blank_summary();
    m.army = army_cells({});
    return m;
  }
  m.kind = OverviewKind::player;
  // The server is passed as stored because online_badge_view upper-cases it. round_counter is read
  // once with load(), a snapshot of the counter at this call.
  m.badge = online_badge_view(display_text(json_string(*player, "name")), account->server,
                              account_has_client(*account), account->running(),
                              account->round_counter.load());
  m.summary = account_summary(*player);
  m.army = army_cells(army_counts(*player));
  return m;
}

}  // namespace omra
