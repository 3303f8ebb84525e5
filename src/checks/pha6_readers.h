#pragma once
// What the Pha 6 guild check reads from the player. Pure, so the rule is tested without a server.

#include <optional>

#include "data/json.h"

namespace omra {

// The player's guild: "guild" when present and not null, else "league" when present and not
// null; none otherwise. Only a value that is on under the set rule counts as membership, and a
// "guild" that is off does not send the reader on to "league".
std::optional<Json> player_guild(const Json& player);

}  // namespace omra
