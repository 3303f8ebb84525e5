#include "chat/chat_inbox.h"

#include <utility>

#include "data/json_reader.h"

namespace omra {

void push_incoming_message(ChatInbox& inbox, std::string_view payload) {
  auto value = parse_json(payload);
  if (!value) return;
  inbox.with([&](std::vector<Json>& queue) { queue.push_back(std::move(*value)); });
}

}  // namespace omra
