#pragma once
// What a round runs beside its own work and the Pha 1 block: the phase rows of Pha 2 to Pha 6
// (prefix and driver) and the extended-task runner. They live in layers above the engine, so
// start-up builds the plan and hands it to each worker; an empty place runs nothing.

#include "engine/extended_catalogue.h"
#include "engine/phase_table.h"

namespace omra {

struct RoundPlan {
  PhaseRows phases{};
  ExtendedTaskRunner extended_tasks = nullptr;
};

}  // namespace omra
