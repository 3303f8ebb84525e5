#pragma once
// The chat as the window shows it: the link of the selected account, what came over it, the
// channel filter and the input line. Only the window's chat steps and chat panel write it.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat_link_handle.h"
#include "data/json.h"
#include "records/account.h"

namespace omra {

// Which chat link is open: the account tag it serves, shown in the chat header, and the session
// it was started for. A new login of the same account is another key, so its link starts anew
// with the new token.
struct ChatLinkKey {
  std::string tag;
  SessionStamp session;
  friend bool operator==(const ChatLinkKey&, const ChatLinkKey&) = default;
};

struct ChatView {
  // The realtime link of the selected account, while it has a client.
  std::optional<ChatLink> chat_link;
  std::optional<ChatLinkKey> chat_link_key;
  std::vector<Json> chat_history;
  std::string chat_tab = "Tất cả";
  std::string chat_input;
  std::chrono::steady_clock::time_point last_chat_send =
      std::chrono::steady_clock::now() - std::chrono::seconds(10);
};

}  // namespace omra
