// Account overview: heading, status frame (name line, summary, army), then the log section.

#include "ui_main/overview.h"

#include <imgui.h>

#include <algorithm>

#include "toolkit/fonts.h"
#include "toolkit/widgets.h"
#include "ui_main/chat_frame.h"
#include "ui_main/log_panel.h"
#include "ui_main/texts.h"

namespace omra {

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
  // The line keeps to the width of the summary under it: a long name is cut.
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  float rest = ImGui::CalcTextSize(badge.online.c_str()).x + spacing;
  if (badge.round_line) rest += ImGui::CalcTextSize(badge.round_line->c_str()).x + spacing;
  ImFont* strong = ui::font_or_current(ui_fonts().strong);
  const float name =
      strong->CalcTextSizeA(strong->FontSize, FLT_MAX, 0.0f, badge.name_line.c_str()).x;
  const float width = std::max(std::min(name, kSummaryWidth - rest), kSummaryWidth / 4);
  ui::cell_text(badge.name_line, colour::kLabelBlue, ImVec2(width, strong->FontSize), false,
                strong);
  ImGui::SameLine();
  ui::text(badge.online, colour::kHint);
  if (badge.round_line) {
    ImGui::SameLine();
    // No italic face is built in; the hint colour sets the line apart.
    ui::text(*badge.round_line, colour::kHint);
  }
}

}  // namespace omra
