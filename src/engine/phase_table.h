#pragma once
// The phase table: which driver runs for which switch prefix, in calling order. The drivers
// live in layers above the engine, so the caller hands the rows in (see round_plan.h).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// A Pha driver: the context and the phase variables object of the round.
using PhaseDriver = void (*)(const AutoCtx& ctx, const Json& vars);

// A phase: the prefix of its variables and the driver that runs it, written as one row so a
// driver can never be handed another phase's prefix. A row without a driver runs nothing.
struct PhaseRow {
  std::string_view prefix;
  PhaseDriver driver = nullptr;
  friend bool operator==(const PhaseRow&, const PhaseRow&) = default;
};

// Room for Pha 2 to Pha 6.
using PhaseRows = std::array<PhaseRow, 5>;

// True when a member of `vars` whose key begins with `prefix` is on under the set rule.
bool phase_due(const Json& vars, std::string_view prefix);

// Runs, in row order, the driver of each row whose phase is due; each at most once.
void run_phase_drivers(std::span<const PhaseRow> rows, const AutoCtx& ctx, const Json& vars);

}  // namespace omra
