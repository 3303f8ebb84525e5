#pragma once
// The Pha 2 (city development) step of a round: the planner, healing, wall repair and a look
// at the tavern, each under its own switch of the phase variables object.

#include <cstdint>

#include "data/json.h"

namespace omra {

struct AutoCtx;

inline constexpr std::int64_t kWallRepairThreshold = 90;

// Fits the round's phase table (engine/phase_table.h) for the prefix "p2_".
void pha2_driver(const AutoCtx& ctx, const Json& vars);

// The two smaller pieces, run by the driver in this order after the planner and healing.
void wall_repair_task(const AutoCtx& ctx);
void tavern_task(const AutoCtx& ctx);

}  // namespace omra
