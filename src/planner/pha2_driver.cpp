/*
 * Runs the city-development phase as four pieces, each only when its switch in the phase variables
 * is on, always in the order planner, healing, wall repair, tavern. Wall repair and the tavern
 * look each read the current city and send at most one command.
 */
#include "planner/pha2_driver.h"

#include <string>

#include "data/json_fields.h"
#include "engine/gateway.h"
#include "engine/truth.h"
#include "planner/auto_develop.h"
#include "planner/city_context.h"
#include "planner/city_helpers.h"
#include "planner/healing.h"

namespace omra {

void wall_repair_task(const AutoCtx& ctx) {
  const Json city = ctx_current_city(ctx);
  const Json& endurance = json_member(city, "endurance");
  if (endurance.is_null()) {
    ctx_log(ctx, "  · Sửa tường: không rõ độ bền tường — bỏ qua");
    return;
  }
  const std::int64_t durability = number_i64(endurance);
  // The wall is repaired only below the threshold: an endurance of 75 sends the repair, while 90
  // or more logs a skip.
  if (durability >= kWallRepairThreshold) {
    ctx_log(ctx, "  · Sửa tường: độ bền " + std::to_string(durability) + " ≥ " +
                     std::to_string(kWallRepairThreshold) + " — bỏ qua");
    return;
  }
  run_action(ctx, ctx_command_name(ctx, "wall_repair"), Json::object(),
             "Sửa tường (độ bền " + std::to_string(durability) + ")");
}

void tavern_task(const AutoCtx& ctx) {
  const Json listed = query_action(ctx, ctx_command_name(ctx, "tavern_query"), Json::object());
  const Json city = ctx_current_city(ctx);

  std::size_t offers = 0;
  const Json& own = json_member(city, "hotelList");
  const Json& fallback = json_member(listed, "list");
  // The city's own hotel list wins when it has entries; the queried list is counted only when the
  // city's is missing or empty.
  if (own.is_array() && !own.empty())
    offers = own.size();
  else if (fallback.is_array())
    offers = fallback.size();

  const Json& free_hotel = json_member(json_member(city, "hotelState"), "freeHotel");
  const std::int64_t free_left = json_i64(free_hotel, "remaining");

  ctx_log(ctx, "  · Chiêu mộ: tửu quán có " + std::to_string(offers) + " tướng chờ, còn " +
                   std::to_string(free_left) + " lượt làm mới free");
  // A refresh is sent only when no offer is waiting and at least one free refresh remains, so this
  // never asks for a paid one.
  if (offers == 0 && free_left >= 1)
    run_action(ctx, ctx_command_name(ctx, "tavern_refresh"), Json::object(),
               "Chiêu mộ: làm mới tửu quán (free)");
}

void pha2_driver(const AutoCtx& ctx, const Json& vars) {
  ctx_log(ctx, "— Pha 2: Phát triển thành —");
  const auto on = [&vars](const char* key) { return flag_on(json_member(vars, key)); };
  if (on("p2_tu_dong")) auto_develop(ctx, vars);
  if (on("p2_chua_thuong")) heal_task(ctx);
  if (on("p2_sua_tuong")) wall_repair_task(ctx);
  if (on("p2_chieu_mo")) tavern_task(ctx);
}

}  // namespace omra
