#pragma once
// The user interface's handle on the realtime chat link of the selected account, and the two
// frame steps that keep exactly one link open for it and bring in what the link received.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/chat_view.h"
#include "chat/chat_channel.h"
#include "chat/chat_inbox.h"
#include "chat/chat_link_handle.h"
#include "data/json.h"

namespace omra {

// The session a link is started with, copied out of the client.
struct ChatSession {
  std::string prefix;
  std::string token;
};

// Starts the link thread for a session and returns its handle (status "… đang nối").
using ChatLinkStarter = std::function<ChatLink(ChatSession)>;

// The game's link: realtime_job on a detached thread, configured from the endpoints.
ChatLink start_realtime_chat_link(ChatSession session);

// The pieces of the application record the link steps change.
struct ChatLinkState {
  std::optional<ChatLink>& link;
  std::optional<ChatLinkKey>& key;
  std::vector<Json>& history;
};

// Frame step: `wanted` is the key of the selected account's session when it has a client.
// `read_session` copies prefix and token from that client (nullopt when the client went away
// since the check; then no link starts and the next frame tries again).
void sync_chat_link(ChatLinkState state, const std::optional<ChatLinkKey>& wanted,
                    const std::function<std::optional<ChatSession>()>& read_session,
                    const ChatLinkStarter& start);

// Frame step: everything the link queued, applied to the history in the order received.
void drain_chat_inbox(const std::optional<ChatLink>& link, std::vector<Json>& history,
                      std::int64_t now_ms);

}  // namespace omra
