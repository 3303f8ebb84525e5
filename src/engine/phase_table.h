#pragma once
// The phase table: which driver runs for which switch prefix, in calling order. The drivers
// live in layers above the engine, so the table holds plug-in points that start-up fills;
// an empty point runs nothing.

#include <array>
#include <cstddef>
#include <string_view>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// A Pha driver: the context and the phase variables object of the round.
using PhaseDriver = void (*)(const AutoCtx& ctx, const Json& vars);

inline constexpr std::array<std::string_view, 5> kPhasePrefixes{"p2_", "p3_", "p4_", "p5_", "p6_"};

// Installs the driver for one prefix of the table (a prefix outside it is ignored). Meant for
// start-up, before any worker runs; a later call replaces the driver for the next rounds.
void plug_phase_driver(std::string_view prefix, PhaseDriver driver);

// The driver installed for kPhasePrefixes[index], or null.
PhaseDriver phase_driver(std::size_t index);

// True when a member of `vars` whose key begins with `prefix` is on under the set rule.
bool phase_due(const Json& vars, std::string_view prefix);

// Runs, in table order, each installed driver whose phase is due; each at most once.
void run_phase_drivers(const AutoCtx& ctx, const Json& vars);

}  // namespace omra
