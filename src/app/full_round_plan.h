#pragma once
// The round plan of the program: the Pha 2 to Pha 6 drivers of the phase table and the
// extended-task runner, from the layers above the engine.

#include "engine/round_plan.h"

namespace omra {

RoundPlan full_round_plan();

}  // namespace omra
