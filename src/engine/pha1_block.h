#pragma once
// The round's Pha 1 block: the collection tasks, quest rewards and appeasement whose switches
// are on, framed by its opening and closing lines.

#include <array>

#include "data/json.h"
#include "engine/switches.h"

namespace omra {

struct AutoCtx;

// A Pha 1 task; `working` is what pha1_working gives.
using Pha1Task = void (*)(const AutoCtx& ctx, const Json& working);

// A switch of the block with the task it turns on, written as one row so a switch can never run
// another's task. The settings window reads the switch part only.
struct Pha1Row : SwitchRow {
  Pha1Task task;
};

// The seven rows in the order the round runs the tasks.
extern const std::array<Pha1Row, 7> kPha1Rows;

// The seven Pha 1 switches (settings "vars" under the set rule, else the table default) and
// "nguong_an_dan" (the settings' top-level member as stored, else 70).
Json pha1_working(const Json& cfg);

void run_pha1_block(const AutoCtx& ctx, const Json& cfg);

}  // namespace omra
