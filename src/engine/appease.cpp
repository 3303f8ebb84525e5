/*
 * Decides whether to appease and then either sends the appease command or logs why not.
 * plan_appease reads "morale" and "lastAppeaseAt" from the current city, or from the player when
 * there is no city, and checks them against the threshold and then the cooldown. appease_task
 * supplies the cached player and the wall-clock time in milliseconds.
 */
#include "engine/appease.h"

#include <chrono>
#include <string>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/city.h"
#include "engine/gateway.h"

namespace omra {

AppeasePlan plan_appease(const Json& player, const Json* city, std::int64_t threshold,
                         std::int64_t now_ms) {
  // A city that is not an object counts as no city, so the player's own members decide.
  const bool from_city = city != nullptr && city->is_object();
  const Json& source = from_city ? *city : player;
  std::int64_t morale = 100;
  if (from_city || (player.is_object() && player.contains("morale")))
    morale = json_i64(source, "morale");
  if (morale >= threshold)
    return {false, "  · An dân: dân tâm " + std::to_string(morale) + " ≥ ngưỡng " +
                       std::to_string(threshold) + " — bỏ qua"};
  const std::int64_t last = json_i64(source, "lastAppeaseAt");
  // Example: last 1,000,000, now 1,500,000 gives left = 1,000,000 + 900,000 − 1,500,000 = 400,000
  // ms, so the task waits. A negative clock reads as 0, and the saturating math keeps a huge
  // stored time from overflowing.
  const std::int64_t left = sat_sub(sat_add(last, kAppeaseCooldownMs), now_ms < 0 ? 0 : now_ms);
  if (left <= 0) return {true, "An dân (phát lương thực, dân tâm " + std::to_string(morale) + ")"};
  // Integer division plus one rounds up, so 400,000 ms shows 7 minutes and a few milliseconds
  // still show 1.
  return {false, "  · An dân: dân tâm " + std::to_string(morale) + " thấp nhưng còn hồi chiêu " +
                     std::to_string(sat_add(left / 60000, 1)) + " phút"};
}

AppeasePlan plan_appease(const Json& player, std::int64_t threshold, std::int64_t now_ms) {
  return plan_appease(player, find_current_city(player), threshold, now_ms);
}

void appease_task(const AutoCtx& ctx, std::int64_t threshold) {
  const JsonPtr player = ctx_player(ctx);
  const std::int64_t now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
  AppeasePlan plan = plan_appease(*player, threshold, now_ms);
  if (plan.send) {
    // On a refusal, run_action writes the line itself, so nothing more is logged here.
    run_action(ctx, ctx_command_name(ctx, "appease"), Json{{"oper", 0u}}, plan.text);
  } else {
    ctx_log(ctx, plan.text);
  }
}

}  // namespace omra
