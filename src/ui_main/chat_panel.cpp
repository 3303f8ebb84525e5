#include "ui_main/chat_panel.h"

#include <imgui.h>
#include <misc/cpp/imgui_stdlib.h>

#include <algorithm>

#include "app/records/account.h"
#include "app/records/log.h"
#include "client/client.h"
#include "data/json_fields.h"
#include "data/utc_offset.h"
#include "ui_main/chat_message.h"
#include "ui_main/toolkit/colors.h"
#include "ui_main/toolkit/fonts.h"
#include "ui_main/toolkit/format.h"
#include "ui_main/toolkit/widgets.h"

namespace omra {
namespace {

std::string own_name(const Account& account) {
  const JsonPtr player = account.player.get();
  if (player) return json_string(*player, "name");
  return account.user;
}

}  // namespace

void press_chat_send(ChatInputState s, std::chrono::steady_clock::time_point now,
                     std::int64_t now_ms, std::chrono::milliseconds interval) {
  const bool too_fast = now < s.last_send || now - s.last_send < interval;
  const bool has_link = s.selected != nullptr && s.link.has_value();
  // The own name is only needed once the checks before it pass.
  const std::string name = has_link && !too_fast ? own_name(*s.selected) : std::string();
  const ChatSendPlan plan = plan_chat_send({.input = s.input,
                                            .tab = s.tab,
                                            .too_fast = too_fast,
                                            .has_link = has_link,
                                            .own_name = name,
                                            .now_ms = now_ms});
  switch (plan.kind) {
    case ChatSendPlan::Kind::nothing:
      return;
    case ChatSendPlan::Kind::refused:
      log_line_str(s.log, std::nullopt, plan.refusal);
      return;
    case ChatSendPlan::Kind::send:
      break;
  }
  if (plan.echo) s.history.push_back(*plan.echo);
  // A link thread that has gone leaves the message in a channel nobody reads; that is fine.
  s.link->chat_outbox.send(plan.message);
  s.last_send = now;
  s.input.clear();
}

std::string chat_status_text(const std::optional<ChatLink>& link,
                             const std::optional<std::string>& key) {
  if (!link || !key) return std::string(chat_text::kNotConnected);
  return fill_template(chat_text::kStatusLine, {link->chat_status->get(), *key});
}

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
  ImGui::SetNextItemWidth(120);
  if (ImGui::BeginCombo("##chat_tab", tab.c_str())) {
    chat_tab_options_ui(tab);
    ImGui::EndCombo();
  }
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

std::optional<std::string> wanted_chat_key(const std::shared_ptr<Account>& selected) {
  if (!selected || !account_has_client(*selected)) return std::nullopt;
  return account_tag(*selected);
}

std::optional<ChatSession> read_chat_session(const std::shared_ptr<Account>& selected) {
  if (!selected) return std::nullopt;
  // Account session lock, then the client's own; each client read is a short lock of its own.
  return selected->session.with([](const AccountSession& s) -> std::optional<ChatSession> {
    if (!s.client) return std::nullopt;
    ChatSession out;
    out.prefix = s.client->session.with([](const ClientSession& c) { return c.prefix; });
    out.token = s.client->session.with([](const ClientSession& c) { return c.token; });
    return out;
  });
}

}  // namespace omra
