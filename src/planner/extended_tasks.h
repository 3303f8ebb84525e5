#pragma once
// The extended tasks: catalogue tasks marked "tp" that the engine runs itself with the game's
// ordinary commands, reusing the Pha 1 collection tasks, appeasement, healing and the planner.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// Target of "luyen_linh" when its parameters name none.
inline constexpr std::int64_t kDefaultTrainingTarget = 500;

// Writes the task's header, then does its work; a code with no work of its own only gets the
// header. Fits ExtendedTaskRunner (engine/extended_catalogue.h).
void run_extended_task(const AutoCtx& ctx, const std::string& code, const Json& cfg);

// The settings' "ts"[code] as stored, of any kind; the catalogue defaults when absent.
Json extended_task_params(const Json& cfg, const std::string& code);

// "ten" of the first catalogue entry whose "ma" is the text `code` (maybe empty); the code
// itself when no entry has it.
std::string extended_task_name(const Json::array_t& catalogue, std::string_view code);

// The "luyen_linh" target: the parameters' "me" when present (numeric text accepted), else 500.
std::int64_t training_target(const Json& params);

}  // namespace omra
