#pragma once
// One automation round for one account: everything the engine does between two waits of the
// account's worker. Every outcome is a log line; nothing is returned.

#include <cstdint>
#include <memory>

namespace omra {

struct Account;
struct LogSink;

void run_round(const std::shared_ptr<Account>& account, const std::shared_ptr<LogSink>& log,
               std::uint64_t round_number);

}  // namespace omra
