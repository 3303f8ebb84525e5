/*
 * Reads the player's guild membership from "guild", or else from "league", and counts it only when
 * set_on accepts the value.
 */
#include "checks/pha6_readers.h"

#include "engine/truth.h"

namespace omra {

std::optional<Json> player_guild(const Json& player) {
  for (const char* key : {"guild", "league"}) {
    const Json& g = json_member(player, key);
    if (g.is_null()) continue;
    if (!set_on(g)) return std::nullopt;
    return g;
  }
  return std::nullopt;
}

}  // namespace omra
