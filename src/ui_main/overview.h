#pragma once
// The central panel: "TỔNG QUAN" with the status frame of the selected account (its name line,
// the summary and the army grid), then the log and chat sections. overview_logic.cpp decides
// what the frame shows; overview.cpp draws it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "ui_main/army.h"
#include "ui_main/summary.h"

namespace omra {

// The status frame's name line of a logged-in account.
struct BadgeView {
  std::string name_line;  // "name · SERVER"
  std::string online;     // "● online" or "○ offline"
  std::optional<std::string> round_line;
};

BadgeView online_badge_view(std::string_view name, std::string_view server, bool has_client,
                            bool running, std::uint64_t round_counter);

enum class OverviewKind { no_account, no_player, player };

struct OverviewModel {
  OverviewKind kind = OverviewKind::no_account;
  std::string not_logged_in_line;  // no_player: "user · SERVER — chưa đăng nhập"
  BadgeView badge;                 // player
  Summary summary;                 // blank when there is no document
  std::vector<ArmyCell> army;      // 25 cells, all 0 when there is no document
};

OverviewModel overview_model(const AppState& app);

// Drawing.
void overview_panel_ui(AppState& app);
void online_badge_ui(const BadgeView& badge);

}  // namespace omra
