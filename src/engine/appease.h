#pragma once
// Appeasement: distribute food in the current city when its morale is below the threshold and
// the 15-minute cooldown is over.

#include <cstdint>
#include <string>

#include "data/json.h"

namespace omra {

struct AutoCtx;

inline constexpr std::int64_t kAppeaseCooldownMs = 900000;

// `send`: appease, and `text` is the command's label; otherwise `text` is the "  · " line.
struct AppeasePlan {
  bool send = false;
  std::string text;
};

// `city` is the player's current city, or null when the player has none; then the player's
// own "morale" (100 when absent) and "lastAppeaseAt" decide.
AppeasePlan plan_appease(const Json& player, const Json* city, std::int64_t threshold,
                         std::int64_t now_ms);

// The same over the player's current city (engine/city.h).
AppeasePlan plan_appease(const Json& player, std::int64_t threshold, std::int64_t now_ms);

void appease_task(const AutoCtx& ctx, std::int64_t threshold);

}  // namespace omra
