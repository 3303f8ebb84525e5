/*
 * Registers each driver under its phase-row prefix and installs the extended-task runner, so
 * rounds reach the higher layers through these plug-in points.
 */
#include "app/engine_plugins.h"

#include "engine/extended_catalogue.h"
#include "engine/phase_table.h"
#include "phases/extended_tasks.h"
#include "phases/pha2_driver.h"
#include "phases3/drivers.h"

namespace omra {

void install_engine_plugins() {
  plug_phase_driver("p2_", pha2_driver);
  plug_phase_driver("p3_", pha3_driver);
  plug_phase_driver("p4_", pha4_driver);
  plug_phase_driver("p5_", pha5_driver);
  plug_phase_driver("p6_", pha6_driver);
  plug_extended_tasks(run_extended_task);
}

}  // namespace omra
