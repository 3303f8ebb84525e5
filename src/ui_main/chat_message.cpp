/*
 * Everything about one chat entry's format. It builds the program's own notices, reads flags, maps
 * filter tabs to channel codes and decides which entries a tab shows. It also renders an entry as
 * a time-stamped line and turns the input line into a plan: nothing, a refusal with its log text,
 * or a message to send plus an optional local echo that duplicates_local_echo later matches
 * against the server's copy.
 */
#include "ui_main/chat_message.h"

#include <chrono>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/truth.h"
#include "toolkit/format.h"

namespace omra {
namespace {

std::string two_digits(std::int64_t v) {
  std::string s = std::to_string(v);
  // For example, 7 gives "07" and 12 stays "12".
  return s.size() < 2 ? "0" + s : s;
}

// "voice" shows in place of the text when it is on under the set rule.
bool voice_present(const Json& entry) {
  const Json& v = json_member(entry, "voice");
  return set_on(v);
}

std::string_view channel_label(std::string_view ch) {
  if (ch == "world") return chat_text::kTabWorld;
  if (ch == "cross") return chat_text::kTabCross;
  if (ch == "guild") return chat_text::kTabGuild;
  if (ch == "private") return chat_text::kTabPrivate;
  if (ch == "system") return chat_text::kTabSystem;
  // Unknown codes are shown as they came.
  return ch;
}

}  // namespace

std::int64_t unix_ms_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // Negative readings become 0.
  return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

Json local_notice(std::string_view text, std::int64_t now_ms) {
  // There is no "local" key, so duplicates_local_echo never takes a notice for an echo.
  return Json{{"ch", "local"}, {"text", std::string(text)}, {"t", now_ms}};
}

bool chat_flag(const Json& message, std::string_view key) {
  return flag_on(json_member(message, key));
}

std::optional<Json> next_local_item(std::vector<Json>::const_iterator& it,
                                    std::vector<Json>::const_iterator end) {
  while (it != end) {
    const Json& v = *it++;
    // The iterator has already moved past the returned value; values that are not objects or not
    // local are skipped.
    if (v.is_object() && chat_flag(v, "local")) return v;
  }
  return std::nullopt;
}

std::string_view send_channel_for_tab(std::string_view tab) {
  // "Tất cả", "Thế giới", "Hệ thống" and unknown tabs all map to world; plan_chat_send refuses the
  // system tab separately.
  if (tab == chat_text::kTabPrivate) return "private";
  if (tab == chat_text::kTabGuild) return "guild";
  if (tab == chat_text::kTabCross) return "cross";
  return "world";
}

std::optional<std::string_view> shown_channel_for_tab(std::string_view tab) {
  if (tab == chat_text::kTabAll) return std::nullopt;
  if (tab == chat_text::kTabWorld) return "world";
  if (tab == chat_text::kTabCross) return "cross";
  if (tab == chat_text::kTabGuild) return "guild";
  if (tab == chat_text::kTabPrivate) return "private";
  if (tab == chat_text::kTabSystem) return "system";
  // An unknown tab gives an empty code, so only entries with no "ch" and local entries match it.
  return "";
}

bool chat_entry_shown(const Json& entry, std::string_view tab) {
  const auto code = shown_channel_for_tab(tab);
  if (!code) return true;
  const std::string ch = json_string(entry, "ch");
  // Local notices show under every tab.
  return ch == *code || ch == "local";
}

std::string chat_line_text(const Json& entry, std::int64_t utc_offset) {
  const std::string ch = json_string(entry, "ch");
  if (ch == "local") return json_string(entry, "text");

  // Milliseconds become seconds of the day: t = 3,600,000 ms with an offset of 25,200 s gives
  // 28,800 s, which reads 08:00.
  std::int64_t s = sat_add(json_i64(entry, "t") / 1000, utc_offset) % 86400;
  // The remainder of a negative sum is negative, so one day is added back.
  if (s < 0) s += 86400;
  const std::string time = two_digits(s / 3600) + ":" + two_digits((s % 3600) / 60);
  if (ch == "system") return fill_template("{} — {}", {time, json_string(entry, "text")});

  const std::string from = json_string(entry, "from");
  std::string text = json_string(entry, "text");
  // A voice message shows its "voice" value as seconds in place of the text.
  if (voice_present(entry))
    text = fill_template(chat_text::kVoice, {std::to_string(json_i64(entry, "voice"))});
  if (ch == "private") {
    const std::string to = json_string(entry, "to");
    // A private line names the recipient only when "to" is present and not empty.
    if (!to.empty()) return fill_template("{} [Mật] {} → {}: {}", {time, from, to, text});
    return fill_template("{} [Mật] {}: {}", {time, from, text});
  }
  std::string suffix;
  if (ch == "cross") {
    const Json& ng = json_member(entry, "ng");
    const Json& sv = json_member(ng, "sv");
    // Cross-server lines get the sender's server name when "ng.sv" is a non-empty string.
    if (ng.is_object() && sv.is_string() && !sv.get_ref<const std::string&>().empty())
      suffix = " ·" + sv.get<std::string>();
  }
  return fill_template("{} [{}] {}: {}{}", {time, channel_label(ch), from, text, suffix});
}

ChatSendPlan plan_chat_send(const ChatSendInput& in) {
  ChatSendPlan plan;
  const std::string_view text = trim_blanks(in.input);
  // Blank input gives the "nothing" plan.
  if (text.empty()) return plan;
  auto refuse = [&plan](std::string_view why) {
    plan.kind = ChatSendPlan::Kind::refused;
    plan.refusal = why;
    return plan;
  };
  // The checks run in order: too fast, then no link, then the system tab, so only the first reason
  // is reported.
  if (in.too_fast) return refuse(chat_text::kTooFast);
  if (!in.has_link) return refuse(chat_text::kNoLink);
  const std::string_view channel = send_channel_for_tab(in.tab);
  if (in.tab == chat_text::kTabSystem) return refuse(chat_text::kSystemTab);

  plan.kind = ChatSendPlan::Kind::send;
  const std::size_t space = text.find(' ');
  // "@an hi there" goes to "an" as the private message "hi there", whatever the tab; an "@" with
  // no space is sent as plain text on the tab's channel.
  if (text.starts_with('@') && space != std::string_view::npos) {
    const std::string name(text.substr(1, space - 1));
    const std::string rest(text.substr(space + 1));
    plan.message = Json{{"ch", "private"}, {"text", rest}, {"to", name}};
    plan.echo = Json{{"ch", "private"}, {"from", std::string(in.own_name)},
                     {"local", true},   {"t", in.now_ms},
                     {"text", rest},    {"to", name}};
    return plan;
  }
  plan.message = Json{{"ch", std::string(channel)}, {"text", std::string(text)}};
  // Plain text under the private tab has no recipient, so it gets no echo.
  if (channel != "private") {
    plan.echo = Json{{"ch", std::string(channel)},
                     {"from", std::string(in.own_name)},
                     {"local", true},
                     {"t", in.now_ms},
                     {"text", std::string(text)}};
  }
  return plan;
}

}  // namespace omra
