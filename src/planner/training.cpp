/*
 * Trains troops in the current city toward per-type targets. training_task first requires a
 * barracks (type 23 or 24) and an empty training queue. It then walks the targets in order,
 * skipping types already at target and pricing the rest against the player's resources and
 * "soldierCost". It asks the server for a quote and sends one train command for the first type
 * that gets that far.
 */
#include "planner/training.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/gateway.h"
#include "engine/names.h"
#include "engine/quests.h"
#include "planner/city_context.h"
#include "planner/city_helpers.h"

namespace omra {
namespace {

std::string troop(std::int64_t id) {
  // Negative ids go to unknown_id_text, so the cast to unsigned only ever sees ids of zero or
  // more.
  if (id < 0) return unknown_id_text(id);
  return troop_name(static_cast<std::uint64_t>(id));
}

double held_amount(const Json& v) {
  // Text amounts are read through quest_number; anything that is neither text nor a number counts
  // as 0.
  if (v.is_string()) return quest_number(v);
  return v.is_number() ? v.get<double>() : 0.0;
}

// How many soldiers the resources pay for, at most `need`; 0 or less when not one.
std::int64_t affordable_count(const Json& cost, const Json& resources, std::int64_t need) {
  // Starts at need and lowers it for each positive numeric price: need 50 with prices gold 10 and
  // wood 5, holding 120 gold and 30 wood, gives min(50, 12, 6) = 6. Zero, negative and non-numeric
  // prices are ignored.
  std::int64_t n = need;
  for (const auto& [key, per_soldier] : cost.items()) {
    if (!per_soldier.is_number()) continue;
    const double price = per_soldier.get<double>();
    if (!(price > 0.0)) continue;
    const double have = held_amount(json_member(resources, key));
    n = std::min(n, sat_from_double(std::floor(have / price)));
  }
  return n;
}

// The "meta" of a reply's result, as the read commands hand it back.
Json meta_of(const Json& result) {
  if (result.is_object()) {
    const auto it = result.find("meta");
    if (it != result.end()) return *it;
  }
  return Json::object();
}

}  // namespace

void training_task(const AutoCtx& ctx, const TrainingTargets& targets) {
  const Json city = ctx_current_city(ctx);
  std::set<std::int64_t> types;
  for (const Json& b : city_buildings(city)) types.insert(json_i64(b, "named"));
  if (types.count(23) == 0 && types.count(24) == 0) {
    ctx_log(ctx, "  · Huấn luyện: chưa có Trại lính (23/24) — bỏ qua");
    return;
  }
  // Any non-null soldierTrain means a batch is already queued, so nothing new is started.
  if (!json_member(city, "soldierTrain").is_null()) {
    ctx_log(ctx, "  · Huấn luyện: hàng chờ đang chạy — bỏ qua");
    return;
  }

  const JsonPtr rules = ctx_static_document(ctx);
  const JsonPtr player = ctx_player(ctx);
  const Json& resources_member = json_member(*player, "resources");
  const Json resources = resources_member.is_object() ? resources_member : Json::object();

  std::map<std::int64_t, std::int64_t> have;
  const Json& soldiers = json_member(city, "soldiers");
  if (soldiers.is_array())
    for (const Json& s : soldiers) have[json_i64(s, "soldierId")] = json_i64(s, "count");

  bool wrote = false;
  for (const auto& [id, want] : targets) {
    if (want <= 0) continue;
    // Set for any positive target, even one already met, so the closing message appears only when
    // every target is zero or below.
    wrote = true;
    const auto held_it = have.find(id);
    const std::int64_t held = held_it == have.end() ? 0 : held_it->second;
    const std::int64_t need = sat_sub(want, held);
    if (need < 1) {
      ctx_log(ctx, "  · Huấn luyện: " + troop(id) + " đã đủ mục tiêu " + std::to_string(want) +
                       " (đang có " + std::to_string(held) + ") — bỏ qua");
      continue;
    }

    const Json& cost_member = json_member(json_member(*rules, "soldierCost"), std::to_string(id));
    // Without a usable cost entry the batch is need capped at 20, with no check against resources.
    std::int64_t batch = std::min(need, kTrainingBatchLimit);
    if (cost_member.is_object() && !cost_member.empty()) {
      const std::int64_t n = affordable_count(cost_member, resources, need);
      if (n <= 0) {
        ctx_log(ctx, "  · Huấn luyện: " + troop(id) + " — chưa đủ tài nguyên cho 1 lính");
        continue;
      }
      // With need 50 and 6 affordable the batch is 6; with 30 affordable it is capped at 20.
      batch = std::min(n, kTrainingBatchLimit);
    }

    const Json quote_args{
        {"cityId", json_i64(city, "cityId")}, {"soldierId", id}, {"amount", batch}};
    Result<Json> quote =
        ctx_command_result(ctx, ctx_command_name(ctx, "training_quote"), quote_args);
    // A failed quote moves on to the next target rather than ending the call.
    if (!quote) {
      ctx_log(ctx, "  ! Lỗi tính giá huấn luyện: " + quote.error().message);
      continue;
    }
    const std::string what = std::to_string(batch) + " " + troop(id);
    ctx_log(ctx, "  · Huấn luyện: báo giá " + what + ": " + dump_json(meta_of(*quote)));
    run_action(ctx, ctx_command_name(ctx, "train"), Json{{"soldierId", id}, {"amount", batch}},
               "Huấn luyện: " + what);
    // Returns after the first train command, whatever its outcome, so one call sends at most one
    // batch.
    return;
  }
  if (!wrote) ctx_log(ctx, "  · Huấn luyện: không có mục tiêu nào đặt");
}

}  // namespace omra
