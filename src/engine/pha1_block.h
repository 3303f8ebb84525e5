#pragma once
// The round's Pha 1 block: the collection tasks, quest rewards and appeasement whose switches
// are on, framed by its opening and closing lines.

#include "data/json.h"

namespace omra {

struct AutoCtx;

// The seven Pha 1 switches (settings "vars" under the set rule, else the table default) and
// "nguong_an_dan" (the settings' top-level member as stored, else 70).
Json pha1_working(const Json& cfg);

void run_pha1_block(const AutoCtx& ctx, const Json& cfg);

}  // namespace omra
