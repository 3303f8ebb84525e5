#include "app/full_round_plan.h"

#include "phases/extended_tasks.h"
#include "phases/pha2_driver.h"
#include "phases3/drivers.h"

namespace omra {

RoundPlan full_round_plan() {
  return RoundPlan{
      .phases = {pha2_driver, pha3_driver, pha4_driver, pha5_driver, pha6_driver},
      .extended_tasks = run_extended_task,
  };
}

}  // namespace omra
