#pragma once
// The phase table: which driver runs for which switch prefix, in calling order. The drivers
// live in layers above the engine, so the caller hands them in (see round_plan.h).

#include <array>
#include <cstddef>
#include <string_view>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// A Pha driver: the context and the phase variables object of the round.
using PhaseDriver = void (*)(const AutoCtx& ctx, const Json& vars);

inline constexpr std::array<std::string_view, 5> kPhasePrefixes{"p2_", "p3_", "p4_", "p5_", "p6_"};

// The driver of each prefix of kPhasePrefixes, in its order; a null one runs nothing.
using PhaseDrivers = std::array<PhaseDriver, kPhasePrefixes.size()>;

// True when a member of `vars` whose key begins with `prefix` is on under the set rule.
bool phase_due(const Json& vars, std::string_view prefix);

// Runs, in table order, each driver whose phase is due; each at most once.
void run_phase_drivers(const PhaseDrivers& drivers, const AutoCtx& ctx, const Json& vars);

}  // namespace omra
