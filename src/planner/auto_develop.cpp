/*
 * Runs one pass of city development. auto_develop first copies the rules, the city, its buildings
 * and the resources into a Plan and chooses research; it then runs building_step, then
 * research_step, and finally hands the soldier targets to training. building_step tries its steps
 * in a fixed order and stops at the first one that returns true, with upgrade_step as the last
 * resort. Plan::player() rereads the player on every use, while the city, buildings and resources
 * stay as read at the start.
 */
#include "planner/auto_develop.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/gateway.h"
#include "engine/names.h"
#include "engine/truth.h"
#include "planner/city_context.h"
#include "planner/city_helpers.h"
#include "planner/prerequisites.h"
#include "planner/training.h"
#include "planner/unlock_chain.h"

namespace omra {
namespace {

// choose_research picks nothing unless the city has a building of this type.
constexpr std::int64_t kResearchHall = 20;
// The new-building and missing-building steps skip walls, but upgrade_step may still raise them.
constexpr std::int64_t kWallType = 30;

// The building types the planner considers, in this order.
constexpr std::array<std::int64_t, 23> kTypeTable{9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 200};

// Type 15 is wanted twice; every other type is wanted once.
std::int64_t wanted_count(std::int64_t type) {
  return type == 15 ? 2 : 1;
}

// Together with wanted_count, only type 15 ever gets a second copy; 18 and 23 stop at one because
// they are wanted once.
bool may_have_second(std::int64_t type) {
  return type == 15 || type == 18 || type == 23;
}

// Types 9 to 12 are fields, which are never built new or unlocked here.
bool is_field(std::int64_t type) {
  return type >= 9 && type <= 12;
}

// An absent type counts as zero buildings.
std::size_t count_of(const BuildingsByType& by_type, std::int64_t type) {
  const auto it = by_type.find(type);
  return it == by_type.end() ? 0 : it->second.size();
}

// Everything one call reads, built once at its start.
struct Plan {
  explicit Plan(const AutoCtx& c) : ctx(c) {}

  // This is a reference, so the Plan must not outlive the context it was built from.
  const AutoCtx& ctx;
  JsonPtr rules;
  Json city;
  Json buildings;
  BuildingsByType by_type;
  Json resources;
  ResearchChoice research;

  const Json& r() const { return *rules; }
  JsonPtr player() const { return ctx_player(ctx); }
  // A level is blocked while any requirement text remains unmet, checked against the newest
  // player.
  bool blocked(std::int64_t type, std::int64_t level) const {
    return !unmet_requirement_texts(*player(), r(), type, level).empty();
  }
  // Works from the by_type and buildings copied at the start of the call, not from a fresh read.
  bool develop(const std::string& resource, const std::string& label) const {
    return smart_develop(ctx, r(), resource, by_type, buildings, label);
  }
  bool unlock(std::int64_t type, std::int64_t level, const std::string& label) const {
    return unlock_chain(ctx, r(), type, level, by_type, buildings, label, 0);
  }
};

void log(const Plan& p, const std::string& text) {
  ctx_log(p.ctx, "  · Tự phát triển: " + text);
}

// Raising Phủ quan comes first; a condition other than resources lets the others go on.
bool phu_quan_step(const Plan& p) {
  // Uses the first Phủ quan listed; a city without one lets the other steps go on.
  const auto found = p.by_type.find(kPhuQuanType);
  if (found == p.by_type.end() || found->second.empty()) return false;
  const Json& hall = found->second.front();
  const std::int64_t target = sat_add(json_i64(hall, "level"), 1);
  const Json cost = build_cost(p.r(), kPhuQuanType, target);
  // When there is no cost entry for the next level, the other steps go on.
  if (!usable_cost(cost)) return false;
  const std::string level_text = std::to_string(target);

  // unlock_chain is tried first, and a true answer ends the building decision.
  if (p.unlock(kPhuQuanType, target, "Phủ quan cấp " + level_text)) return true;
  const auto texts = unmet_requirement_texts(*p.player(), p.r(), kPhuQuanType, target);
  if (!texts.empty()) {
    log(p, "Phủ quan cấp " + level_text + " còn thiếu điều kiện " + join_texts(texts) + " — chờ");
    return false;
  }
  const JsonPtr player = p.player();
  // With enough resources, the upgrade is sent at the hall's position.
  if (can_afford(*player, cost)) {
    send_upgrade(p.ctx, json_i64(hall, "position"),
                 "Tự phát triển: nâng Phủ quan → cấp " + level_text);
    return true;
  }
  // Short of resources only: wait for Phủ quan and build nothing else meanwhile.
  if (const auto scarce = scarcest_resource(*player, cost)) {
    if (p.develop(*scarce, "thiếu " + resource_label(*scarce) + " cho Phủ quan cấp " + level_text))
      return true;
  }
  log(p, "chờ Phủ quan cấp " + level_text + " — còn thiếu " +
             shortfall_text(resource_shortfall(*p.player(), cost)));
  return true;
}

bool research_resources_step(const Plan& p) {
  const auto& candidate = p.research.candidate;
  if (!candidate || !usable_cost(candidate->cost)) return false;
  const JsonPtr player = p.player();
  // Affordable research is left to research_step; this step only raises the resources research
  // still lacks.
  if (can_afford(*player, candidate->cost)) return false;
  const auto scarce = scarcest_resource(*player, candidate->cost);
  if (!scarce) return false;
  return p.develop(*scarce, "thiếu " + resource_label(*scarce) + " để nghiên cứu " +
                                tech_name(p.r(), candidate->id));
}

bool new_building_step(const Plan& p) {
  struct Candidate {
    std::int64_t total;
    std::int64_t type;
    Json cost;
  };
  std::vector<Candidate> candidates;
  for (const std::int64_t type : kTypeTable) {
    if (is_field(type) || type == kWallType) continue;
    const auto have = static_cast<std::int64_t>(count_of(p.by_type, type));
    // buildLimit is keyed by the type as text. A limit of exactly 1 forbids any second copy, and
    // any other value falls to the wanted_count and may_have_second rules.
    const std::int64_t limit = json_i64(json_member(p.r(), "buildLimit"), std::to_string(type));
    if (limit == 1) {
      if (have > 0) continue;
    } else if (have >= wanted_count(type) || (have > 0 && !may_have_second(type))) {
      continue;
    }
    if (p.blocked(type, 1)) continue;
    Json cost = build_cost(p.r(), type, 1);
    if (!usable_cost(cost)) continue;
    candidates.push_back({cost_total(cost), type, std::move(cost)});
  }
  if (candidates.empty()) return false;
  // The cheapest total wins, and equal totals go to the lower type, e.g. totals of 500 for types
  // 17 and 14 pick 14.
  const Candidate& first = *std::min_element(
      candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.total != b.total ? a.total < b.total : a.type < b.type;
      });
  const std::string name = type_name(first.type);
  const JsonPtr player = p.player();
  if (can_afford(*player, first.cost)) {
    // Free tiles are searched from 2 to 40; when none is free, the later steps get their turn.
    const auto tile = lowest_free_tile(p.buildings, 2, 40);
    if (!tile) return false;
    send_new_building(p.ctx, first.type, *tile,
                      "Tự phát triển: xây mới " + name + " (ô " + std::to_string(*tile) + ")");
    return true;
  }
  const auto scarce = scarcest_resource(*player, first.cost);
  // An unaffordable cheapest building turns into developing its scarcest resource, if there is
  // one.
  return scarce && p.develop(*scarce, "thiếu " + resource_label(*scarce) + " để xây " + name);
}

bool blocked_research_step(const Plan& p) {
  const auto& blocked = p.research.blocked;
  if (!blocked) return false;
  // The first blocked technology is unlocked through the same chain as buildings, with its id as
  // the type.
  return p.unlock(blocked->id, blocked->next_level, "nghiên cứu " + tech_name(p.r(), blocked->id));
}

bool missing_buildings_step(const Plan& p) {
  const LevelsByType levels = levels_by_type(p.by_type);
  for (const std::int64_t type : kTypeTable) {
    if ((is_field(type) || type == kPhuQuanType) || type == kWallType) continue;
    if (count_of(p.by_type, type) > 0) continue;
    // Only missing types whose first level has unmet prerequisites are unlocked here; a type
    // already buildable was new_building_step's to handle.
    if (unmet_prerequisites(p.r(), type, 1, levels).empty()) continue;
    if (p.unlock(type, 1, "xây " + type_name(type))) return true;
  }
  return false;
}

void upgrade_step(const Plan& p) {
  struct Candidate {
    std::int64_t total;
    std::int64_t position;
    std::int64_t type;
    std::int64_t target;
  };
  std::vector<Candidate> candidates;
  const JsonPtr player = p.player();
  for (const Json& b : p.buildings) {
    const std::int64_t type = json_i64(b, "named");
    if (type == kPhuQuanType) continue;
    const std::int64_t target = sat_add(json_i64(b, "level"), 1);
    if (p.blocked(type, target)) continue;
    const Json cost = build_cost(p.r(), type, target);
    if (!usable_cost(cost) || !can_afford(*player, cost)) continue;
    bool keeps_floor = true;
    // Every resource the upgrade spends must stay at or above kUpgradeFloor afterwards: holding
    // 1000 of one, a cost of 750 leaves 250, which is below 300, so that upgrade is skipped.
    for (const auto& [key, amount] : cost.items())
      if (sat_sub(json_i64(p.resources, key), number_i64(amount)) < kUpgradeFloor)
        keeps_floor = false;
    if (!keeps_floor) continue;
    candidates.push_back({cost_total(cost), json_i64(b, "position"), type, target});
  }
  if (candidates.empty()) {
    log(p, "chưa việc nào khả thi — tích tài nguyên (giữ sàn " + std::to_string(kUpgradeFloor) +
               "), chờ sản lượng bù");
    return;
  }
  // A stable sort keeps the buildings' list order among equal totals, so the building listed
  // earlier wins a tie.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.total < b.total; });
  const Candidate& first = candidates.front();
  send_upgrade(
      p.ctx, first.position,
      "Tự phát triển: nâng " + type_name(first.type) + " → cấp " + std::to_string(first.target));
}

void building_step(const Plan& p) {
  for (const Json& b : p.buildings) {
    // Any building under construction stops every building step for this call.
    if (set_on(json_member(b, "status"))) {
      log(p, "đang xây " + type_name(json_i64(b, "named")) + " — chờ");
      return;
    }
  }
  if (phu_quan_step(p)) return;
  if (research_resources_step(p)) return;
  if (new_building_step(p)) return;
  if (blocked_research_step(p)) return;
  if (missing_buildings_step(p)) return;
  upgrade_step(p);
}

void research_step(const Plan& p) {
  const auto& candidate = p.research.candidate;
  if (!candidate) return;
  const std::string name = tech_name(p.r(), candidate->id);
  const JsonPtr player = p.player();
  // Research is sent only when fully affordable; otherwise a line records the shortfall.
  if (can_afford(*player, candidate->cost)) {
    run_action(p.ctx, ctx_command_name(p.ctx, "research"), Json{{"name", candidate->id}},
               "Tự phát triển: nghiên cứu " + name + " cấp " + std::to_string(candidate->level) +
                   " → " + std::to_string(sat_add(candidate->level, 1)));
    return;
  }
  log(p, "hoãn nghiên cứu " + name + " — thiếu " +
             shortfall_text(resource_shortfall(*player, candidate->cost)) +
             " (đã ưu tiên tăng sản lượng)");
}

}  // namespace

ResearchChoice choose_research(const Json& player, const Json& rules, const Json& city) {
  ResearchChoice out;
  // Nothing is chosen while a research is running.
  if (set_on(json_member(player, "techResearch"))) return out;
  bool hall = false;
  for (const Json& b : city_buildings(city))
    if (json_i64(b, "named") == kResearchHall) hall = true;
  if (!hall) return out;

  // Technologies at level 30 or above are dropped before sorting.
  auto pairs = int_keys_below_cap(json_member(player, "availableTechnologies"));
  // Lowest level first, then lowest id.
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
  });
  for (const auto& [id, level] : pairs) {
    const std::int64_t next = sat_add(level, 1);
    // The first technology in sorted order whose next level is unmet-free becomes the candidate,
    // and the loop stops there.
    if (unmet_requirement_texts(player, rules, id, next).empty()) {
      out.candidate = ResearchChoice::Candidate{id, level, build_cost(rules, id, next)};
      break;
    }
    // Only the first technology passed over is kept, so with levels (1, id 5) blocked and (2, id
    // 3) free, blocked is (5, 2) and the candidate is id 3.
    if (!out.blocked) out.blocked = ResearchChoice::Blocked{id, next};
  }
  return out;
}

void auto_develop(const AutoCtx& ctx, const Json& vars) {
  Plan plan(ctx);
  plan.rules = ctx_static_document(ctx);
  plan.city = ctx_current_city(ctx);
  plan.buildings = city_buildings(plan.city);
  plan.by_type = buildings_by_type(plan.buildings);
  const JsonPtr player = ctx_player(ctx);
  // Resources are read once here; upgrade_step's floor check uses this copy.
  plan.resources = json_object(*player, "resources");
  plan.research = choose_research(*player, plan.r(), plan.city);

  building_step(plan);
  research_step(plan);

  // Training runs only when the targets form an object that yields at least one integer key with a
  // numeric value.
  const Json& targets = json_member(vars, "p2_muc_tieu_linh");
  if (!targets.is_object()) return;
  const TrainingTargets pairs = int_keys(targets);
  if (!pairs.empty()) training_task(ctx, pairs);
}

}  // namespace omra
