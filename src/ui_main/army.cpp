// The overview's army grid: four cells a row, each a label and a box with the count.

#include "ui_main/army.h"

#include <imgui.h>

#include "toolkit/fonts.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

constexpr float kArmyLabelWidth = 118.0f;
constexpr float kArmyBoxWidth = 52.0f;
constexpr float kArmyHeight = 15.0f;

}  // namespace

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
  ui::figure_box(cell.count, cell.shorter, ImVec2(kArmyBoxWidth, kArmyHeight), cell.box, 2.0f,
                 colour::kInk, ui_fonts().size11);
  ImGui::EndGroup();
}

}  // namespace omra
