/*
 * Drives building toward a blocked target one step per call. unlock_chain takes the first unmet
 * building prerequisite and recurses into that prerequisite's own missing buildings, up to
 * kUnlockMaxDepth. Otherwise it logs what it waits for, raises resources through smart_develop, or
 * sends one build or upgrade command. smart_develop grows the field type of one resource by
 * upgrading its lowest field or building a new one. A true return means the step was handled this
 * call, by a command sent or a wait logged; false leaves the caller free to act.
 */
#include "planner/unlock_chain.h"

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/gateway.h"
#include "engine/names.h"
#include "planner/city_context.h"
#include "planner/prerequisites.h"

namespace omra {
namespace {

// Tile ranges: new fields go on tiles 41 to 73, other new buildings on tiles 2 to 40.
constexpr std::int64_t kFieldTileFirst = 41;
constexpr std::int64_t kFieldTileLast = 73;
constexpr std::int64_t kBuildingTileFirst = 2;
constexpr std::int64_t kBuildingTileLast = 40;
constexpr std::int64_t kWallType = 30;

bool is_field(std::int64_t type) {
  // The four field types, the same ids field_type_of returns.
  return type >= 9 && type <= 12;
}

// The building of the list with the lowest level; the first one on ties.
const Json& lowest_level(const std::vector<Json>& list) {
  // front() needs a non-empty list; smart_develop checks for emptiness before calling.
  const Json* best = &list.front();
  for (const Json& b : list)
    if (json_i64(b, "level") < json_i64(*best, "level")) best = &b;
  return *best;
}

// The building of the list with the highest level; the first one on ties. Its level is the one
// levels_by_type gives the type, so its next level is the one the chain priced and names.
const Json& highest_level(const std::vector<Json>& list) {
  const Json* best = &list.front();
  for (const Json& b : list)
    if (json_i64(b, "level") > json_i64(*best, "level")) best = &b;
  return *best;
}

std::int64_t level_in(const LevelsByType& levels, std::int64_t type) {
  const auto it = levels.find(type);
  return it == levels.end() ? 0 : it->second;
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::int64_t field_type_of(std::string_view resource) {
  if (resource == "food") return 9;
  if (resource == "wood") return 10;
  if (resource == "stone") return 11;
  if (resource == "iron") return 12;
  // Any other resource gives 0, which smart_develop treats as nothing to do.
  return 0;
}

void send_upgrade(const AutoCtx& ctx, std::int64_t position, const std::string& label) {
  // An upgrade names only the tile; a new building names both type and tile on the same build
  // command.
  run_action(ctx, ctx_command_name(ctx, "build"), Json{{"position", position}}, label);
}

void send_new_building(const AutoCtx& ctx, std::int64_t type, std::int64_t position,
                       const std::string& label) {
  run_action(ctx, ctx_command_name(ctx, "build"), Json{{"name", type}, {"position", position}},
             label);
}

bool smart_develop(const AutoCtx& ctx, const Json& rules, std::string_view resource,
                   const BuildingsByType& by_type, const Json& buildings,
                   const std::string& label) {
  const std::int64_t type = field_type_of(resource);
  if (type == 0) return false;
  const std::string name = type_name(type);
  const std::string yields = resource_label(resource);

  const auto fields = by_type.find(type);
  if (fields != by_type.end() && !fields->second.empty()) {
    // The lowest field is raised first, so fields of one type level evenly: with fields at 3, 5
    // and 3, the first level-3 one goes to 4.
    const Json& field = lowest_level(fields->second);
    const std::int64_t target = sat_add(json_i64(field, "level"), 1);
    // An unmet requirement, a missing cost or an unaffordable one gives false with no log, leaving
    // the report to the caller.
    if (!unmet_requirement_texts(*ctx_player(ctx), rules, type, target).empty()) return false;
    const Json cost = build_cost(rules, type, target);
    if (!usable_cost(cost) || !can_afford(*ctx_player(ctx), cost)) return false;
    send_upgrade(ctx, json_i64(field, "position"),
                 "Tự phát triển (thông minh): " + label + " → nâng " + name + " → cấp " +
                     std::to_string(target) + " tăng sản lượng " + yields);
    return true;
  }

  if (!unmet_requirement_texts(*ctx_player(ctx), rules, type, 1).empty()) return false;
  const Json cost = build_cost(rules, type, 1);
  if (!usable_cost(cost) || !can_afford(*ctx_player(ctx), cost)) return false;
  // With no field of this type yet, a new one goes on the lowest free field tile.
  const auto tile = lowest_free_tile(buildings, kFieldTileFirst, kFieldTileLast);
  if (!tile) return false;
  send_new_building(ctx, type, *tile,
                    "Tự phát triển (thông minh): " + label + " → xây " + name + " (ô " +
                        std::to_string(*tile) + ") tăng sản lượng " + yields);
  return true;
}

bool unlock_chain(const AutoCtx& ctx, const Json& rules, std::int64_t type, std::int64_t level,
                  const BuildingsByType& by_type, const Json& buildings, const std::string& label,
                  int depth) {
  const LevelsByType levels = levels_by_type(by_type);
  const auto missing = unmet_prerequisites(rules, type, level, levels);
  if (missing.empty()) return false;
  // Only the first pair is followed; when Phủ quan gates the target, that pair is Phủ quan.
  const auto [held_type, required] = missing.front();
  const std::string name = type_name(held_type);

  // Past the depth limit the chain stops for this round but still returns true, so it counts as
  // handled.
  if (depth >= kUnlockMaxDepth) {
    ctx_log(ctx, "  · Tự phát triển (giải khoá): chuỗi tiền đề cho " + label +
                     " quá sâu — chờ vòng sau");
    return true;
  }

  const std::int64_t held = level_in(levels, held_type);
  // A missing type is built new at level 1; an existing one goes one level up, so held 3 gives
  // next 4.
  const std::int64_t next = held >= 1 ? sat_add(held, 1) : 1;
  // next passes required only when the held level already meets it; false then lets the caller
  // carry on.
  if (next > required) return false;

  // Missing buildings of the next step come first; a false from the deeper call falls through to
  // the checks below.
  const auto deeper = unmet_prerequisites(rules, held_type, next, levels);
  if (!deeper.empty() && unlock_chain(ctx, rules, held_type, next, by_type, buildings,
                                      name + " (tiền đề của " + label + ")", depth + 1))
    return true;

  // Building levels the chain follows itself are not reasons to wait.
  std::vector<std::string> waits;
  for (std::string& text : unmet_requirement_texts(*ctx_player(ctx), rules, held_type, next)) {
    bool followed = false;
    // Building requirement texts start with type_name of the building, which is how the ones
    // already in deeper are matched and dropped.
    for (const auto& [t, l] : deeper)
      if (starts_with(text, type_name(t))) followed = true;
    if (!followed) waits.push_back(std::move(text));
  }
  const std::string where = name + " cấp " + std::to_string(next) + " (mở đường " + label + ")";
  if (!waits.empty()) {
    ctx_log(ctx, "  · Tự phát triển (giải khoá): " + where + " còn thiếu " + join_texts(waits) +
                     " — chờ");
    return true;
  }

  const Json cost = build_cost(rules, held_type, next);
  // An unusable cost is no reason to wait: the command goes out and the server decides.
  if (usable_cost(cost)) {
    const JsonPtr player = ctx_player(ctx);
    if (!can_afford(*player, cost)) {
      // When short, the scarcest resource's fields are grown first; the shortfall is logged only
      // if that sends nothing.
      if (const auto scarce = scarcest_resource(*player, cost)) {
        if (smart_develop(ctx, rules, *scarce, by_type, buildings,
                          "thiếu " + resource_label(*scarce) + " để lo tiền đề " + name))
          return true;
      }
      ctx_log(ctx, "  · Tự phát triển (giải khoá): chờ tài nguyên cho " + where + " — thiếu " +
                       shortfall_text(resource_shortfall(*ctx_player(ctx), cost)));
      return true;
    }
  }

  // An existing type is upgraded in place; only a missing one needs a free tile.
  if (held >= 1) {
    const Json& building = highest_level(by_type.at(held_type));
    send_upgrade(ctx, json_i64(building, "position"),
                 "Tự phát triển (giải khoá): nâng " + name + " → cấp " + std::to_string(next) +
                     " mở đường cho " + label);
    return true;
  }
  // The wall has a tile in neither range, so a missing wall is logged and counted as handled.
  if (held_type == kWallType) {
    ctx_log(ctx, "  · Tự phát triển (giải khoá): Tường thành chưa có ô — bỏ qua");
    return true;
  }
  // Field types take the lowest free field tile, others the lowest free tile in 2 to 40: with 2
  // and 3 taken and 4 free, the new building goes on 4.
  const auto tile = is_field(held_type)
                        ? lowest_free_tile(buildings, kFieldTileFirst, kFieldTileLast)
                        : lowest_free_tile(buildings, kBuildingTileFirst, kBuildingTileLast);
  if (!tile) {
    ctx_log(ctx, "  · Tự phát triển (giải khoá): hết ô trống cho " + name);
    return true;
  }
  send_new_building(ctx, held_type, *tile,
                    "Tự phát triển (giải khoá): xây " + name + " (ô " + std::to_string(*tile) +
                        ") mở đường cho " + label);
  return true;
}

}  // namespace omra
