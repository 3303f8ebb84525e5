#include "app/full_round_plan.h"

#include "phases/extended_tasks.h"
#include "phases/pha2_driver.h"
#include "phases3/drivers.h"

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
