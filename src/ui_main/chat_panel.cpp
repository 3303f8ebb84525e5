#include "ui_main/chat_panel.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <misc/cpp/imgui_stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/unicode_text.h"
#include "data/utc_offset.h"
#include "toolkit/colors.h"
#include "toolkit/fonts.h"
#include "toolkit/widgets.h"
#include "ui_main/chat_message.h"

namespace omra {
namespace {

constexpr float kChatHistoryHeight = 132;

}  // namespace

void chat_tab_options_ui(std::string& tab) {
  for (const std::string_view option : chat_text::kTabs) {
    const std::string label(option);
    if (ImGui::Selectable(label.c_str(), tab == option)) tab = label;
  }
}

void chat_header_ui(const std::optional<ChatLink>& link, const std::optional<ChatLinkKey>& key,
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
  const std::int64_t offset = utc_offset();
  std::vector<std::string> lines;
  for (const Json& entry : history)
    if (chat_entry_shown(entry, tab)) lines.push_back(display_text(chat_line_text(entry, offset)));
  ImFont* f = ui::font_or_current(ui_fonts().size12);

  ui::begin_frame(style);
  // A history that shrank (a "hello" brings a shorter one) puts the view on its new end in this
  // frame, as measured here, and exactly in the next; kept where it was, it would lie past the
  // end and show nothing.
  ImGuiStorage* state = ImGui::GetStateStorage();
  const ImGuiID shown_id = ImGui::GetID("##chat_history_lines");
  const int shown = static_cast<int>(lines.size());
  const bool shrank = shown < state->GetInt(shown_id, 0);
  if (shrank) {
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    float height = 0;
    for (const std::string& line : lines)
      height += f->CalcTextSizeA(f->FontSize, FLT_MAX, width, line.c_str()).y + spacing;
    ImGui::SetNextWindowScroll(ImVec2(-1.0f, std::max(height - kChatHistoryHeight, 0.0f)));
  }
  state->SetInt(shown_id, shown);
  if (ImGui::BeginChild("##chat_history", ImVec2(width, kChatHistoryHeight))) {
    const bool at_end = shrank || ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    for (const std::string& line : lines) ui::wrapped_text(line, colour::kInk, f);
    if (!lines.empty()) ui::room_below_last_line(lines.back(), f);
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
