/*
 * Pulls display values from Pha 5 replies, choosing between alternative member names and filling
 * in a fallback when a value is empty.
 */
#include "checks/pha5_readers.h"

#include "data/json_fields.h"

namespace omra {

std::int64_t tower_floor(const Json& reply) {
  // Only a missing "floor" falls back to "tang".
  if (reply.is_object() && reply.contains("floor")) return json_i64(reply, "floor");
  return json_i64(reply, "tang");
}

std::optional<std::string> tournament_stage(const Json& reply) {
  if (!reply.is_object()) return std::nullopt;
  std::string stage =
      json_string(reply, reply.contains("giaiDoan") ? "giaiDoan" : std::string_view("phase"));
  // A stage that is present but empty shows as "?".
  if (stage.empty()) return std::string(1, '?');
  return stage;
}

std::string cross_server_text(const Json& reply) {
  std::string text = json_string(reply, "message");
  if (text.empty()) text = "đã đọc trạng thái";
  return text;
}

}  // namespace omra
