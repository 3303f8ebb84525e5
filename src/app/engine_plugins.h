#pragma once
// Fills the round's plug-in points with the work of the layers above the engine: the Pha 2 to
// Pha 6 drivers of the phase table and the extended-task runner.

namespace omra {

// Once at start-up, before any worker runs a round.
void install_engine_plugins();

}  // namespace omra
