#pragma once
// One automation round for one account: everything the engine does between two waits of the
// account's worker. Every outcome is a log line; nothing is returned.

#include <cstdint>
#include <memory>

#include "engine/round_plan.h"

namespace omra {

struct Account;
struct LogSink;

// `plan` holds the drivers the round runs after its own work and the Pha 1 block.
void run_round(const RoundPlan& plan, const std::shared_ptr<Account>& account,
               const std::shared_ptr<LogSink>& log, std::uint64_t round_number);

}  // namespace omra
