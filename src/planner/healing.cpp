/*
 * Heals only when some building of the current city has type kHospitalType; otherwise it logs a
 * skip, so the heal command is sent only from a city that has one.
 */
#include "planner/healing.h"

#include "data/json_fields.h"
#include "engine/gateway.h"
#include "planner/city_context.h"
#include "planner/city_helpers.h"

namespace omra {

void heal_task(const AutoCtx& ctx) {
  const Json city = ctx_current_city(ctx);
  bool hospital = false;
  for (const Json& b : city_buildings(city))
    if (json_i64(b, "named") == kHospitalType) hospital = true;
  if (!hospital) {
    ctx_log(ctx, "  · Chữa thương: chưa có Bệnh viện (200) — bỏ qua");
    return;
  }
  run_action(ctx, ctx_command_name(ctx, "heal"), Json{{"mode", "normal"}}, "Chữa thương (thường)");
}

}  // namespace omra
