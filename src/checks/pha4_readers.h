#pragma once
// What the Pha 4 checks read from their replies. Pure, so each rule is tested without a server.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "data/json.h"

namespace omra {

// Marches reported coming: the longer of "alerts" and "list" (a member that is not an array
// counts 0).
std::size_t beacon_alert_count(const Json& reply);

// Free refreshes left: the first of "freeLeft", "conLuot", "free", "luotFree", "remaining" that
// holds a JSON number; none when no member qualifies.
std::optional<std::int64_t> npc_free_refreshes(const Json& reply);

// NPC tiles: the length of the first member, in key order, that is an array; 0 when none is.
std::size_t npc_tile_count(const Json& reply);

// Sub-cities: "list" when it is a non-empty array, else "targets" when it is an array, else 0.
std::size_t sub_city_count(const Json& reply);

}  // namespace omra
