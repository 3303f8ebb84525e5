#pragma once
// The panels of the main window, each a thin drawing function over the application record;
// what their buttons do is in ui_logic.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "ui_main/account_list.h"
#include "ui_main/army.h"
#include "ui_main/main_window.h"
#include "ui_main/summary.h"

namespace omra {

// Top bar: title and the two global buttons.
void top_bar_ui(AppState& app, FrameContext& frame);
void top_buttons_ui(AppState& app, FrameContext& frame);

// Account list.
void account_list_header_ui();
void account_list_ui(AppState& app, std::optional<PendingAction>& pending);
void account_menu_ui(std::string_view tag, std::size_t row, std::optional<PendingAction>& pending);

// Add-account form and run controls.
void account_form_ui(AppState& app);
void account_form_buttons_ui(AppState& app);
void round_interval_ui(AppState& app);
void start_buttons_ui(AppState& app);
void stop_buttons_ui(AppState& app);

// Registration window.
struct RegisterClicks {
  bool register_clicked = false;
  bool close_clicked = false;
};
void register_window_ui(AppState& app, RegisterClicks& clicks);
void register_form_ui(AppState& app);
void register_buttons_ui(RegisterClicks& clicks);
void server_options_ui(std::string& server);
void gender_options_ui(std::int64_t& gender);
void profession_options_ui(std::int64_t& profession);
void region_options_ui(std::int64_t& area);

// Overview.
void overview_panel_ui(AppState& app);
void online_badge_ui(const BadgeView& badge);
void army_grid_ui(const std::vector<ArmyCell>& cells);
void army_cell_ui(const ArmyCell& cell);
void summary_columns_ui(const Summary& summary);
void summary_grid_ui(int column, const SummaryGroup& group);
void summary_rows_ui(const SummaryGroup& group);

// Log panel.
void log_header_ui(bool& show_all);
void log_filter_ui(bool& show_all);
void log_list_ui(const std::vector<std::string>& lines);

}  // namespace omra
