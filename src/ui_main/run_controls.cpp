// The run controls of the side panel: the round interval and the start and stop buttons.

#include "ui_main/run_controls.h"

#include <imgui.h>

#include "toolkit/widgets.h"
#include "ui_main/texts.h"

namespace omra {

void round_interval_ui(AppState& app) {
  ImGui::AlignTextToFramePadding();
  ui::text(text::kIntervalLabel, colour::kFormLabel);
  ImGui::SameLine();
  // The drag edits a local copy; only a changed value is written back, and write_round_interval
  // clamps it again.
  std::int64_t minutes = read_round_interval(app);
  const std::int64_t lo = kRoundIntervalMin;
  const std::int64_t hi = kRoundIntervalMax;
  ImGui::SetNextItemWidth(48.0f);
  // AlwaysClamp keeps typed-in values within kRoundIntervalMin to kRoundIntervalMax too; speed 1.0
  // moves one minute per pixel dragged.
  if (ImGui::DragScalar("##loop_min", ImGuiDataType_S64, &minutes, 1.0f, &lo, &hi, "%lld",
                        ImGuiSliderFlags_AlwaysClamp)) {
    write_round_interval(app, minutes);
  }
  ImGui::SameLine();
  ui::text(text::kIntervalUnit, colour::kFormLabel);
}

void start_buttons_ui(AppState& app) {
  // The buttons only call the logic functions, which act during this same frame.
  if (ui::filled_button(text::kStartSelected.data(), colour::kStartGreen)) start_selected(app);
  ImGui::SameLine();
  if (ui::filled_button(text::kStartAll.data(), colour::kAllBlue)) start_all(app);
}

void stop_buttons_ui(AppState& app) {
  if (ImGui::Button(text::kStopSelected.data())) stop_selected(app);
  ImGui::SameLine();
  if (ImGui::Button(text::kStopAll.data())) stop_all(app);
}

}  // namespace omra
