/*
 * Builds the plan as a value: five phase rows, Pha 2 to Pha 6 in order, each pairing a prefix with
 * its driver, plus the extended-task runner.
 */
#include "app/full_round_plan.h"

#include "checks/drivers.h"
#include "planner/extended_tasks.h"
#include "planner/pha2_driver.h"

namespace omra {

RoundPlan full_round_plan() {
  return RoundPlan{
      .phases = {{
          {"p2_", pha2_driver},
          {"p3_", pha3_driver},
          {"p4_", pha4_driver},
          {"p5_", pha5_driver},
          {"p6_", pha6_driver},
      }},
      .extended_tasks = run_extended_task,
  };
}

}  // namespace omra
