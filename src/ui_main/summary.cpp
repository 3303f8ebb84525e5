// The overview's four summary columns.

#include "ui_main/summary.h"

#include <imgui.h>

#include <string>

#include "toolkit/fonts.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

// The widths are tied together by the asserts in summary_rows_ui: label 62 + spacing 8 + box 105 =
// column 175.
constexpr float kColumnWidth = 175.0f;
constexpr float kLabelWidth = 62.0f;
constexpr float kBoxWidth = 105.0f;
constexpr float kRowHeight = 16.0f;

}  // namespace

void summary_columns_ui(const Summary& summary) {
  for (int i = 0; i < static_cast<int>(summary.size()); ++i) {
    // Only the first column gets a filled, outlined, square-cornered frame; the others get a plain
    // frame with the same margin of 6.
    if (i == 0) {
      ui::begin_frame({.margin = 6,
                       .fill = colour::kFirstColumnFill,
                       .rounding = 0,
                       .outline_width = 1.0f,
                       .outline = colour::kFirstColumnOutline});
    } else {
      ui::begin_frame({.margin = 6});
    }
    summary_grid_ui(i, summary[static_cast<std::size_t>(i)]);
    ui::end_frame();
    // Each column starts 6 after the previous one; the NewLine after the loop ends the row the
    // last SameLine left open.
    ImGui::SameLine(0.0f, 6.0f);
  }
  ImGui::NewLine();
}

void summary_grid_ui(int column, const SummaryGroup& group) {
  // A per-column ID scope, such as "tt1_col2", keeps widgets of different columns apart even when
  // their labels match.
  ImGui::PushID(fill_template("tt1_col{}", {std::to_string(column)}).c_str());
  ImGui::BeginGroup();
  summary_rows_ui(group);
  ImGui::EndGroup();
  ImGui::PopID();
}

void summary_rows_ui(const SummaryGroup& group) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 3.0f));
  ImFont* small = ui_fonts().size12;
  for (const SummaryRow& row : group) {
    ui::cell_text(fill_template("{}:", {row.label}), colour::kLabelBlue,
                  ImVec2(kLabelWidth, kRowHeight), true, small);
    ImGui::SameLine();
    const ImVec2 box(kBoxWidth, kRowHeight);
    const colour::Rgba fill = colour::summary_box(row.colour);
    // A text row has no shorter forms and gets a plain value box; a figure row goes to figure_box,
    // which also receives the shorter forms.
    if (row.shorter.empty()) {
      ui::value_box(row.value, box, fill, 2.0f, colour::kInk, small);
    } else {
      ui::figure_box(row.value, row.shorter, box, fill, 2.0f, colour::kInk, small);
    }
  }
  ImGui::PopStyleVar();
  // These asserts keep the constants in step with kSummaryWidth in summary.h: 4 × (175 + 12) + 3 ×
  // 6 = 766.
  static_assert(kLabelWidth + 8.0f + kBoxWidth == kColumnWidth);
  static_assert(kSummaryWidth == 4 * (kColumnWidth + 2 * 6.0f) + 3 * 6.0f);
}

}  // namespace omra
