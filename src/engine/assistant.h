#pragma once
// The game's assistant system ("Trợ thủ"): save the selection, check it, run it once.

#include <string>
#include <vector>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// The save command's arguments for the assistant tasks, in their order: "chon" code → 1,
// "xu" code → 1 where the settings' "xu" is on (flag rule; left out when none is),
// "ts" code → the stored parameters or `default_params(code)`.
Json assistant_save_args(const std::vector<std::string>& codes, const Json& cfg,
                         Json (*default_params)(const std::string& code));

// The "  · " lines of a check reply's result: its blocked entries, or the all-clear line.
std::vector<std::string> assistant_check_lines(const Json& result);

// Save, check, run; every outcome is a line and none changes what follows.
void run_assistant(const AutoCtx& ctx, const std::vector<std::string>& codes, const Json& cfg);

}  // namespace omra
