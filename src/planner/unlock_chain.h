#pragma once
// The two building routines the planner falls back on: raise a missing resource's production,
// and work down the prerequisite tree of a level it cannot build yet. Each sends at most one
// build command and answers whether it took care of this run's building step.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/json.h"
#include "planner/city_helpers.h"

namespace omra {

struct AutoCtx;

inline constexpr int kUnlockMaxDepth = 7;

// The field type that yields a resource ("food" 9, "wood" 10, "stone" 11, "iron" 12), or 0.
std::int64_t field_type_of(std::string_view resource);

// Upgrades the lowest field of the resource, or builds its first one. True when a build
// command was sent.
bool smart_develop(const AutoCtx& ctx, const Json& rules, std::string_view resource,
                   const BuildingsByType& by_type, const Json& buildings, const std::string& label);

// Raises the first missing prerequisite of (type, level) by one level, or writes why this run
// waits. False only when nothing needs unlocking or the prerequisite is already high enough.
bool unlock_chain(const AutoCtx& ctx, const Json& rules, std::int64_t type, std::int64_t level,
                  const BuildingsByType& by_type, const Json& buildings, const std::string& label,
                  int depth);

// The build command: {"position"} upgrades, {"name", "position"} builds.
void send_upgrade(const AutoCtx& ctx, std::int64_t position, const std::string& label);
void send_new_building(const AutoCtx& ctx, std::int64_t type, std::int64_t position,
                       const std::string& label);

}  // namespace omra
