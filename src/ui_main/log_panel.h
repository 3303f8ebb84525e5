#pragma once
// The overview's log section: "NHẬT KÝ" with its filter ("Cá nhân" or "Xem tất cả"), then
// the framed list of lines. log_panel.cpp draws the lines log_panel_logic.cpp picks.

#include <string>
#include <vector>

#include "app/app_state.h"

namespace omra {

// Lines of the shared log that pass the filter, oldest first.
std::vector<std::string> visible_log_lines(const AppState& app);

// Drawing.
void log_header_ui(bool& show_all);
void log_filter_ui(bool& show_all);
void log_list_ui(const std::vector<std::string>& lines);

}  // namespace omra
