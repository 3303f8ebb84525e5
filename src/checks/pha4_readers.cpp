/*
 * Reads counts from Pha 4 replies without failing on members that are missing or of the wrong
 * kind: a non-array counts as 0, and a reply that is not an object yields 0 or none.
 */
#include "checks/pha4_readers.h"

#include <algorithm>

#include "data/json_fields.h"

namespace omra {
namespace {

std::size_t array_size(const Json& v) {
  return v.is_array() ? v.size() : 0;
}

}  // namespace

std::size_t beacon_alert_count(const Json& reply) {
  // A reply with 3 alerts and 5 list entries reports 5.
  return std::max(array_size(json_member(reply, "alerts")), array_size(json_member(reply, "list")));
}

std::optional<std::int64_t> npc_free_refreshes(const Json& reply) {
  for (const char* key : {"freeLeft", "conLuot", "free", "luotFree", "remaining"})
    if (json_member(reply, key).is_number()) return json_i64(reply, key);
  return std::nullopt;
}

std::size_t npc_tile_count(const Json& reply) {
  if (!reply.is_object()) return 0;
  for (const auto& [key, value] : reply.items())
    if (value.is_array()) return value.size();
  return 0;
}

std::size_t sub_city_count(const Json& reply) {
  const Json& list = json_member(reply, "list");
  // An empty "list" falls through to "targets".
  if (list.is_array() && !list.empty()) return list.size();
  return array_size(json_member(reply, "targets"));
}

}  // namespace omra
