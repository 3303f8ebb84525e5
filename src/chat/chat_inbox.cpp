#include "chat/chat_inbox.h"

#include <utility>

#include "data/json_reader.h"

namespace omra {

void push_incoming_message(ChatInbox& inbox, std::string_view payload) {
  // Read as the game's page reads its messages: a lone surrogate or a huge figure spoils none.
  auto value = parse_json(payload, JsonReading::browser);
  if (!value) return;
  inbox.with([&](std::vector<Json>& queue) { queue.push_back(std::move(*value)); });
}

}  // namespace omra
