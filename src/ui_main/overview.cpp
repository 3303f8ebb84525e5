// Account overview: heading, status frame (name line, summary, army), then the log section.

#include <imgui.h>

#include "ui_main/chat_frame.h"
#include "ui_main/panels.h"
#include "ui_main/texts.h"
#include "ui_main/toolkit/fonts.h"
#include "ui_main/toolkit/widgets.h"
#include "ui_main/ui_logic.h"

namespace omra {
namespace {

constexpr float kArmyLabelWidth = 118.0f;
constexpr float kArmyBoxWidth = 52.0f;
constexpr float kArmyHeight = 15.0f;

}  // namespace

void overview_panel_ui(AppState& app) {
  ui::text(text::kOverview, colour::kAmber, ui_fonts().heading);

  const OverviewModel m = overview_model(app);
  ui::begin_frame({.margin = 10,
                   .fill = colour::kStatusFill,
                   .rounding = 4,
                   .outline_width = 1.0f,
                   .outline = colour::kStatusOutline});
  if (m.kind == OverviewKind::no_account) {
    ui::text(text::kNoAccount, colour::kLabelBlue);
  } else {
    if (m.kind == OverviewKind::no_player) {
      ui::strong_text(m.not_logged_in_line, colour::kLabelBlue);
    } else {
      online_badge_ui(m.badge);
    }
    summary_columns_ui(m.summary);
    ui::space(4.0f);
    ui::strong_text(text::kArmy, colour::kLabelBlue);
    army_grid_ui(m.army);
  }
  ui::end_frame();

  ui::space(6.0f);
  log_header_ui(app.log_show_all);
  log_list_ui(visible_log_lines(app));
  chat_section_ui(app);
}

void online_badge_ui(const BadgeView& badge) {
  ui::strong_text(badge.name_line, colour::kLabelBlue);
  ImGui::SameLine();
  ui::text(badge.online, colour::kHint);
  if (badge.round_line) {
    ImGui::SameLine();
    // No italic face is built in; the hint colour sets the line apart.
    ui::text(*badge.round_line, colour::kHint);
  }
}

void army_grid_ui(const std::vector<ArmyCell>& cells) {
  ImGui::PushID("army_grid");
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(14.0f, 3.0f));
  for (const ArmyCell& cell : cells) {
    army_cell_ui(cell);
    if (!cell.ends_row && &cell != &cells.back()) ImGui::SameLine();
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
}

void army_cell_ui(const ArmyCell& cell) {
  ImGui::BeginGroup();
  ui::cell_text(cell.label, colour::kLabelBlue, ImVec2(kArmyLabelWidth, kArmyHeight), true);
  ImGui::SameLine(0.0f, 4.0f);
  ui::value_box(cell.count, ImVec2(kArmyBoxWidth, kArmyHeight), cell.box, 2.0f, colour::kInk,
                ui_fonts().size11);
  ImGui::EndGroup();
}

}  // namespace omra
