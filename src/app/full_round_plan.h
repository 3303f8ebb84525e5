#pragma once
// The round plan of the program: the phase table's rows of Pha 2 to Pha 6 (prefix and driver)
// and the extended-task runner, from the layers above the engine.

#include "engine/round_plan.h"

namespace omra {

RoundPlan full_round_plan();

}  // namespace omra
