#pragma once
// Quest rewards: claim every finished quest of the cached player that is not claimed yet.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// A quest's "target" or "progress" as a number: a decimal or exponent text (optional sign;
// also inf, infinity and nan in any case), or a number; anything else 0.
double quest_number(const Json& v);

struct QuestClaim {
  std::uint64_t index;  // position in "quests"
  std::string label;
};

// The quests to claim, in list order.
std::vector<QuestClaim> plan_quest_claims(const Json& player);

// Claims them through the gateway, or writes the line that there is nothing to claim.
void quest_rewards_task(const AutoCtx& ctx);

}  // namespace omra
