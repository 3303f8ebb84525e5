#include "ui_main/chat_panel.h"

#include <imgui.h>
#include <misc/cpp/imgui_stdlib.h>

#include <algorithm>

#include "data/utc_offset.h"
#include "ui_main/chat_message.h"
#include "ui_main/toolkit/colors.h"
#include "ui_main/toolkit/fonts.h"
#include "ui_main/toolkit/widgets.h"

namespace omra {

void chat_tab_options_ui(std::string& tab) {
  for (const std::string_view option : chat_text::kTabs) {
    const std::string label(option);
    if (ImGui::Selectable(label.c_str(), tab == option)) tab = label;
  }
}

void chat_header_ui(const std::optional<ChatLink>& link, const std::optional<std::string>& key,
                    std::string& tab) {
  ui::strong_text(chat_text::kTitle, colour::kAmber);
  ImGui::SameLine();
  ui::combo_box("##chat_tab", tab, 120, [&] { chat_tab_options_ui(tab); });
  ImGui::SameLine();
  ui::text(chat_status_text(link, key), colour::kGreyBrown);
}

void chat_history_ui(const std::vector<Json>& history, const std::string& tab) {
  ui::FrameStyle style;
  style.margin = 6;
  style.fill = colour::kListFill;
  style.rounding = 3;
  const float width = std::max(ImGui::GetContentRegionAvail().x - 12.0f, 1.0f);
  style.min_inner_width = width;
  ui::begin_frame(style);
  if (ImGui::BeginChild("##chat_history", ImVec2(width, 132))) {
    const bool at_end = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    const std::int64_t offset = utc_offset();
    for (const Json& entry : history) {
      if (!chat_entry_shown(entry, tab)) continue;
      ui::wrapped_text(chat_line_text(entry, offset), colour::kInk, ui_fonts().size12);
    }
    // Follows new lines unless the user scrolled away from the end.
    if (at_end) ImGui::SetScrollHereY(1.0f);
  }
  ImGui::EndChild();
  ui::end_frame();
}

void chat_panel_ui(ChatInputState state) {
  // After a send the field takes the keyboard focus back in the next frame (Enter and the
  // button both leave it).
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImGuiID refocus = ImGui::GetID("##chat_refocus");
  if (storage->GetBool(refocus)) {
    storage->SetBool(refocus, false);
    ImGui::SetKeyboardFocusHere();
  }
  ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 60.0f, 1.0f));
  const bool enter = ImGui::InputTextWithHint("##chat_input", chat_text::kInputHint.data(),
                                              &state.input, ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::SameLine();
  const bool clicked = ui::filled_button(chat_text::kSend.data(), colour::kSendGreen);
  if (!enter && !clicked) return;
  press_chat_send(state, std::chrono::steady_clock::now(), unix_ms_now());
  storage->SetBool(refocus, true);
}

}  // namespace omra
