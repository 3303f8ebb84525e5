#pragma once
// Child processes started directly with an argument vector: no shell ever sees the arguments.

#include <optional>
#include <string>
#include <vector>

namespace omra {

// Runs argv[0] (looked up on PATH) and returns its standard output; its exit status is not
// looked at. Nothing when it cannot be started or waited for.
std::optional<std::string> run_capture(const std::vector<std::string>& argv);

// Starts argv[0] (looked up on PATH) and reaps it on a detached thread; false when it could
// not be started.
bool spawn_detached(const std::vector<std::string>& argv);

}  // namespace omra
