#pragma once
// What the realtime link received, applied to the chat history the overview shows.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/json.h"

namespace omra {

// The history holds at most this many entries after each frame's intake.
inline constexpr std::size_t kChatHistoryMax = 250;
// A server copy of a sent message is looked for among this many newest entries...
inline constexpr std::size_t kEchoLookback = 12;
// ...and matches a local echo younger than this.
inline constexpr std::int64_t kEchoWindowMs = 20000;

// True when `incoming` is the server's copy of a recent local echo.
bool duplicates_local_echo(const std::vector<Json>& history, const Json& incoming,
                           std::int64_t now_ms);

// Applies each received value in order ("hello", "moderation", "biThay", "error", or a chat
// message), then keeps the newest kChatHistoryMax entries.
void apply_chat_events(std::vector<Json>& history, const std::vector<Json>& received,
                       std::int64_t now_ms);

}  // namespace omra
