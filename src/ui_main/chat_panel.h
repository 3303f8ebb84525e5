#pragma once
// The chat section of the overview: header (title, channel filter, link status), the history
// of the selected account and the input line with its send rules. chat_panel.cpp draws it;
// chat_panel_logic.cpp holds the send, the status text and the selected account's session.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/json.h"
#include "ui_main/chat_link.h"

namespace omra {

struct Account;
struct LogSink;

inline constexpr std::chrono::milliseconds kChatSendInterval{2000};

// What the input line reads and changes in the application record.
struct ChatInputState {
  std::string& input;
  const std::string& tab;
  std::chrono::steady_clock::time_point& last_send;
  const std::optional<ChatLink>& link;
  std::vector<Json>& history;
  // The selected account, or null when the selection is past the end.
  std::shared_ptr<Account> selected;
  std::shared_ptr<LogSink> log;
};

// "Gửi" pressed (or Enter left the field): refuses with an untagged log line, or sends the
// message and appends its echo. `interval` is the game's limit between two sends.
void press_chat_send(ChatInputState state, std::chrono::steady_clock::time_point now,
                     std::int64_t now_ms, std::chrono::milliseconds interval = kChatSendInterval);

// The header's status text.
std::string chat_status_text(const std::optional<ChatLink>& link,
                             const std::optional<ChatLinkKey>& key);

// The account tag and session of the selected account when it has a client.
std::optional<ChatLinkKey> wanted_chat_key(const std::shared_ptr<Account>& selected);
// Prefix and token of the selected account's client, read under its session lock.
std::optional<ChatSession> read_chat_session(const std::shared_ptr<Account>& selected);

// Drawing.
void chat_header_ui(const std::optional<ChatLink>& link, const std::optional<ChatLinkKey>& key,
                    std::string& tab);
void chat_tab_options_ui(std::string& tab);
// The framed, scrolling history under the current filter tab.
void chat_history_ui(const std::vector<Json>& history, const std::string& tab);
void chat_panel_ui(ChatInputState state);

}  // namespace omra
