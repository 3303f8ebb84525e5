// Log section: "NHẬT KÝ" with the filter at the right end, then the framed list of lines.

#include "ui_main/log_panel.h"

#include <imgui.h>

#include <algorithm>

#include "toolkit/fonts.h"
#include "toolkit/widgets.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

constexpr float kListHeight = 104.0f;

float selectable_width(std::string_view label) {
  return ImGui::CalcTextSize(label.data(), label.data() + label.size()).x;
}

}  // namespace

void log_header_ui(bool& show_all) {
  ui::strong_text(text::kLogHeading, colour::kAmber);
  // Right to left: the first choice added is the rightmost.
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float width = selectable_width(text::kLogMine) + spacing + selectable_width(text::kLogAll);
  ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - width);
  log_filter_ui(show_all);
}

void log_filter_ui(bool& show_all) {
  // Drawn left to right in the reverse of the order of adding, so "Cá nhân" ends up rightmost.
  const float w_all = selectable_width(text::kLogAll);
  const float w_mine = selectable_width(text::kLogMine);
  if (ImGui::Selectable(text::kLogAll.data(), show_all, 0, ImVec2(w_all, 0))) show_all = true;
  ImGui::SameLine();
  if (ImGui::Selectable(text::kLogMine.data(), !show_all, 0, ImVec2(w_mine, 0))) show_all = false;
}

void log_list_ui(const std::vector<std::string>& lines) {
  const float outer = ImGui::GetContentRegionAvail().x;
  ui::begin_frame({.margin = 6, .fill = colour::kListFill, .rounding = 3});
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::BeginChild("log_lines", ImVec2(std::max(outer - 12.0f, 1.0f), kListHeight), false,
                    ImGuiWindowFlags_NoSavedSettings);
  ImFont* f = ui_fonts().size11_5;
  for (const std::string& line : lines) ui::wrapped_text(line, colour::kInk, f);
  if (!lines.empty()) ui::room_below_last_line(lines.back(), f);
  ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ui::end_frame();
}

}  // namespace omra
