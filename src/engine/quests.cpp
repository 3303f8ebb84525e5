/*
 * Plans and runs quest reward claims from the cached player snapshot: plan_quest_claims picks the
 * due quests by their position in the list, and quest_rewards_task sends one claim command per
 * pick.
 */
#include "engine/quests.h"

#include "data/json_fields.h"
#include "engine/gateway.h"
#include "engine/truth.h"

namespace omra {

std::vector<QuestClaim> plan_quest_claims(const Json& player) {
  std::vector<QuestClaim> claims;
  const Json& quests = json_member(player, "quests");
  if (!quests.is_array()) return claims;
  for (std::size_t i = 0; i < quests.size(); ++i) {
    const Json& quest = quests[i];
    // Claimed wins over done; a claimed value held as a double counts as claimed under the flag
    // rule.
    if (flag_on(json_member(quest, "claimed"))) continue;
    bool due = flag_on(json_member(quest, "done"));
    if (!due) {
      const bool has_target = quest.is_object() && quest.contains("target");
      // Without a target a quest is due once progress reaches 1; for example target "10" with
      // progress 7 stays unclaimed.
      const double target = has_target ? quest_number(quest["target"]) : 1.0;
      const double progress = quest_number(json_member(quest, "progress"));
      due = target <= progress;  // false when either is NaN
    }
    if (!due) continue;
    std::string name = json_string(quest, "name");
    if (name.empty()) name = std::to_string(i);
    claims.push_back({i, "Nhiệm vụ: " + name});
  }
  return claims;
}

void quest_rewards_task(const AutoCtx& ctx) {
  // The snapshot is read in place, never copied.
  const auto claims = plan_quest_claims(*ctx_player(ctx));
  const std::string& command = ctx_command_name(ctx, "quest_claim");
  for (const QuestClaim& claim : claims)
    (void)run_action(ctx, command, Json{{"index", claim.index}}, claim.label);
  if (claims.empty()) ctx_log(ctx, "  · Nhiệm vụ: chưa nhiệm vụ nào hoàn thành chờ nhận");
}

}  // namespace omra
