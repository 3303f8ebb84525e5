#pragma once
// The automation worker: one thread per running account that logs the account in when it has
// no session, runs a round, waits the round interval and starts over until it is stopped.

#include <chrono>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "client/client.h"
#include "engine/round_plan.h"

namespace omra {

struct Account;
struct LogSink;

struct WorkerOptions {
  // One unit of the round interval ("loop_min", minutes) is this many pauses of `pause`; the
  // wait sleeps to its end, and a stop request ends it at once.
  int pauses_per_unit = 120;
  std::chrono::milliseconds pause{500};
  // For the client of a re-login; tests point it at a loopback server.
  ClientOptions client;
  // Told +1 when a worker thread begins serving and -1 when it has given up serving, so tests
  // can count the live workers of an account.
  std::function<void(int)> thread_probe;
  // Told when the worker has switched automation off itself (its login failed), so that the
  // window's count of running accounts follows.
  std::function<void()> switched_off;
};

// Switches automation on and starts the account's worker, unless it is already on. A start while
// the previous worker is still finishing hands the run to that worker: never two at once. The
// worker's rounds run `plan`; one handed to a worker still finishing keeps that worker's own.
void start_auto(const std::shared_ptr<LogSink>& log, const std::shared_ptr<RoundInterval>& loop_min,
                const std::shared_ptr<Account>& account, const RoundPlan& plan,
                WorkerOptions options = {});

// Asks the worker to stop after its round, or at once during its wait.
void stop_auto(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account);

}  // namespace omra
