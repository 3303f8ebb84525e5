#pragma once
// Cells the link shares with the user interface: received messages and the status text.

#include <string>
#include <string_view>
#include <vector>

#include "data/guarded.h"
#include "data/json.h"

namespace omra {

using ChatInbox = Guarded<std::vector<Json>>;
using ChatStatus = Guarded<std::string>;

// Status texts of the link; the user interface creates the cell with the first.
inline constexpr std::string_view kChatConnecting = "… đang nối";
inline constexpr std::string_view kChatConnected = "● đã nối";
inline constexpr std::string_view kChatReconnecting = "… đang nối lại";
inline constexpr std::string_view kChatStopped = "○ đã ngắt";

// Appends the payload of one complete text message as a JSON value, read as a browser reads it;
// text that does not parse is dropped without a word.
void push_incoming_message(ChatInbox& inbox, std::string_view payload);

}  // namespace omra
