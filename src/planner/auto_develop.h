#pragma once
// The auto-develop planner: at most one building decision and one research decision per call,
// by fixed priorities, then the soldier targets go to training. Every reason to wait is a line.

#include <cstdint>
#include <optional>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// What an upgrade must leave of every resource it spends.
inline constexpr std::int64_t kUpgradeFloor = 300;

// Reads only "p2_muc_tieu_linh" (soldier id -> wanted count) of `vars`; the round's phase
// variables object or an extended task's own.
void auto_develop(const AutoCtx& ctx, const Json& vars);

// The technology to research next, and the first one passed over as blocked.
struct ResearchChoice {
  struct Candidate {
    std::int64_t id = 0;
    std::int64_t level = 0;
    Json cost;
  };
  struct Blocked {
    std::int64_t id = 0;
    std::int64_t next_level = 0;
  };
  std::optional<Candidate> candidate;
  std::optional<Blocked> blocked;
};

// None while a research runs or the city has no Tu Tiên Viện (20); otherwise the lowest-level
// technology below the cap whose next level has no unmet requirement.
ResearchChoice choose_research(const Json& player, const Json& rules, const Json& city);

}  // namespace omra
