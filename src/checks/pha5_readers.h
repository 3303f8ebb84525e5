#pragma once
// What the Pha 5 checks read from their replies. Pure, so each rule is tested without a server.

#include <cstdint>
#include <optional>
#include <string>

#include "data/json.h"

namespace omra {

// The tower's current floor: "floor" when the reply has that member, else "tang".
std::int64_t tower_floor(const Json& reply);

// The tournament stage: "giaiDoan" when present (even empty), else "phase"; an empty stage is
// "?". None when the reply is not an object.
std::optional<std::string> tournament_stage(const Json& reply);

// The cross-server reply's "message", or "đã đọc trạng thái" when it has none.
std::string cross_server_text(const Json& reply);

}  // namespace omra
