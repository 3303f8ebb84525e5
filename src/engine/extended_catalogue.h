#pragma once
// The extended tasks: catalogue tasks marked "tp" that the engine runs with the game's own
// commands instead of the assistant system. Their work lives in layers above the engine, so
// the round gets its runner handed in (see round_plan.h).

#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

struct AutoCtx;

// The "ma" texts of the entries of a task catalogue whose "tp" is the boolean true, in
// catalogue order.
std::vector<std::string> extended_codes_in(const Json& catalogue);

// Of the built-in task catalogue, computed once.
const std::vector<std::string>& extended_task_codes();

bool is_extended_task(std::string_view code);

// One extended task: the context, its code and the round's settings copy.
using ExtendedTaskRunner = void (*)(const AutoCtx& ctx, const std::string& code, const Json& cfg);

}  // namespace omra
