#pragma once
// The chat message object shared by the realtime link, the incoming-event handling, the chat
// panel and the history view: its texts, the notices the program writes itself, how an
// input line becomes a message and an echo, and how one history entry reads as a line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

namespace chat_text {
inline constexpr std::string_view kTitle = "CHAT";
inline constexpr std::string_view kNotConnected = "○ chưa nối (acc chưa đăng nhập)";
inline constexpr std::string_view kStatusLine = "{} — {}";
inline constexpr std::string_view kInputHint = "Nhập tin nhắn… (@tên nội dung = chat mật)";
inline constexpr std::string_view kSend = "Gửi";
inline constexpr std::string_view kTooFast = "Chat: gửi quá nhanh — game giới hạn 2 giây/tin.";
inline constexpr std::string_view kNoLink = "Chat: acc chưa đăng nhập — chưa gửi được.";
inline constexpr std::string_view kSystemTab = "Chat: không gửi được vào kênh Hệ thống.";
inline constexpr std::string_view kReplaced = "⚠ Phiên chat bị thay bởi đăng nhập nơi khác.";
inline constexpr std::string_view kNeedsTicket = "⚠ Kênh này cần vé chat — tool không tự mua vé.";
inline constexpr std::string_view kError = "⚠ {}";
inline constexpr std::string_view kVoice = "[tin thoại {}s]";

inline constexpr std::string_view kTabAll = "Tất cả";
inline constexpr std::string_view kTabWorld = "Thế giới";
inline constexpr std::string_view kTabCross = "Liên SV";
inline constexpr std::string_view kTabGuild = "Liên minh";
inline constexpr std::string_view kTabPrivate = "Mật";
inline constexpr std::string_view kTabSystem = "Hệ thống";
// In the order the channel popup lists them.
inline constexpr std::array<std::string_view, 6> kTabs{kTabAll,   kTabWorld,   kTabCross,
                                                       kTabGuild, kTabPrivate, kTabSystem};
}  // namespace chat_text

// Wall-clock milliseconds since 1970; 0 when the clock reads earlier.
std::int64_t unix_ms_now();

// A notice of the program's own: {"ch": "local", "t", "text"} and nothing else, so it is no
// local echo.
Json local_notice(std::string_view text, std::int64_t now_ms);

// A boolean its value; an integer on when not 0; a double always on; anything else off.
bool chat_flag(const Json& message, std::string_view key);

// The next value at or after `it` that is an object whose "local" is on; `it` moves past it.
std::optional<Json> next_local_item(std::vector<Json>::const_iterator& it,
                                    std::vector<Json>::const_iterator end);

// The channel a message typed under a filter tab goes to.
std::string_view send_channel_for_tab(std::string_view tab);

// The channel code a filter tab shows; nullopt for "Tất cả" (everything).
std::optional<std::string_view> shown_channel_for_tab(std::string_view tab);

// What the history view shows for one entry (the "local" notices under every tab).
bool chat_entry_shown(const Json& entry, std::string_view tab);

// The line of one history entry, its time of day in local time (UTC plus `utc_offset` s).
std::string chat_line_text(const Json& entry, std::int64_t utc_offset);

// What pressing "Gửi" does with the input.
struct ChatSendPlan {
  enum class Kind { nothing, refused, send };
  Kind kind = Kind::nothing;
  std::string_view refusal;  // a log line, untagged
  Json message;              // to the server
  std::optional<Json> echo;  // appended to the history at once
};

struct ChatSendInput {
  std::string_view input;
  std::string_view tab;
  // Less than the game's 2 s since the last send (or the clock went back).
  bool too_fast = false;
  // A valid selection and an open link.
  bool has_link = false;
  std::string_view own_name;
  std::int64_t now_ms = 0;
};

ChatSendPlan plan_chat_send(const ChatSendInput& in);

}  // namespace omra
