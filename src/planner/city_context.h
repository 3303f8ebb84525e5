#pragma once
// The documents a city-development routine reads, taken from the account's client. Each call
// takes the newest snapshot, so a read after a command sees what its reply merged.

#include "data/json.h"

namespace omra {

struct AutoCtx;

// The rule tables; an empty object when they cannot be had (the error is dropped). The player
// is read through ctx_player (engine/gateway.h).
JsonPtr ctx_static_document(const AutoCtx& ctx);

// A copy of the player's current city; an empty object when there is none.
Json ctx_current_city(const AutoCtx& ctx);

// A copy of the player's "generals"; empty when missing or not a list.
Json::array_t player_generals(const AutoCtx& ctx);

}  // namespace omra
