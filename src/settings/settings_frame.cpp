/*
 * Lays out the settings window: a wrapping row of section buttons, a scrolling child holding the
 * body, then the save and close buttons. The clicked section code goes into `section`. save and
 * close are only ever set to true here, so the caller must start them false.
 */
#include "settings/settings_frame.h"

#include <imgui.h>

#include <algorithm>

#include "data/json_fields.h"
#include "settings/settings_body.h"
#include "settings/settings_widgets.h"
#include "toolkit/widgets.h"

namespace omra {

void settings_sections_ui(const Json::array_t& groups, std::string& section) {
  settings_ui::WrapRow row;
  // The button width comes from its text; the wrap test adds both frame paddings. A height of 0
  // lets the Selectable size itself.
  auto button = [&](const std::string& text, std::string_view code, int id) {
    const float width = ImGui::CalcTextSize(text.c_str()).x;
    row.next(width + ImGui::GetStyle().FramePadding.x * 2);
    // Pushing the index keeps two buttons with the same text distinct; the collect button uses -1,
    // which no group index takes.
    ImGui::PushID(id);
    if (ImGui::Selectable(text.c_str(), section == code, 0, ImVec2(width, 0)))
      section = std::string(code);
    ImGui::PopID();
  };
  for (std::size_t i = 0; i < groups.size(); ++i)
    button(section_button_text(groups[i]), json_string(groups[i], "ma"), static_cast<int>(i));
  button(collect_button_text(), kCollectSection, -1);
}

void settings_buttons_ui(bool& save, bool& close) {
  if (ui::filled_button(section_text::kSave.data(), settings_ui::kSaveGreen)) save = true;
  ImGui::SameLine();
  if (ImGui::Button(section_text::kClose.data())) close = true;
}

void settings_window_ui(SettingsEditor& editor, Json& working, const GeneralChoices& generals,
                        const Json* player, bool& save, bool& close, const SettingsData& data) {
  settings_sections_ui(data.groups, editor.settings_section);
  ImGui::Separator();
  // 44 points are kept for the footer. The floor of 1 keeps the child's height positive in a very
  // short window.
  const float height = std::max(ImGui::GetContentRegionAvail().y - 44.0f, 1.0f);
  if (ImGui::BeginChild("##settings_body", ImVec2(0, height)))
    settings_body_ui(editor, working, generals, player, data);
  // EndChild is called whatever BeginChild returned.
  ImGui::EndChild();
  ImGui::Separator();
  settings_buttons_ui(save, close);
}

}  // namespace omra
