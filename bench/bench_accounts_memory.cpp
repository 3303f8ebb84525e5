// Resident memory of 200 logged-in accounts whose workers run, beyond their player documents.
// Goal: under 2 MiB per account. Reported as counters; the time figure means nothing here.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/account.h"
#include "app/log.h"
#include "app/worker.h"
#include "client/client.h"
#include "client/commands.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/quiet_cfg.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

constexpr int kAccounts = 200;

std::int64_t resident_bytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  long pages_total = 0;
  long pages_resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(f);
  return read == 2 ? static_cast<std::int64_t>(pages_resident) * sysconf(_SC_PAGESIZE) : 0;
}

void BM_AccountsMemory(benchmark::State& state) {
  for (auto _ : state) {
    testing::FakeGameServer server;
    const auto log = make_log_sink(-1);
    // Workers spend their time in the wait between rounds, as they do in a real run.
    const auto loop_min = std::make_shared<RoundInterval>(1);
    WorkerOptions options;
    options.pause = 50ms;
    options.client.endpoints = server.shared_endpoints_for_test();

    // What the player documents alone cost: one parsed copy per account.
    const std::int64_t before_docs = resident_bytes();
    std::vector<JsonPtr> docs;
    for (int i = 0; i < kAccounts; ++i)
      docs.push_back(std::make_shared<const Json>(testing::FakeGameServer::default_player()));
    const std::int64_t doc_bytes = resident_bytes() - before_docs;
    docs.clear();

    const std::int64_t before = resident_bytes();
    std::vector<std::shared_ptr<Account>> accounts;
    for (int i = 0; i < kAccounts; ++i) {
      accounts.push_back(make_account("mem" + std::to_string(i), "pw", "s1", testing::quiet_cfg()));
      start_auto(log, loop_min, accounts.back(), options);
    }
    for (const auto& a : accounts)
      while (a->round_counter.load() == 0 || !a->player.get()) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(500ms);
    const std::int64_t grown = resident_bytes() - before;

    state.counters["accounts"] = kAccounts;
    state.counters["rss_per_account_KiB"] =
        static_cast<double>(grown - doc_bytes) / kAccounts / 1024.0;
    state.counters["player_docs_KiB"] = static_cast<double>(doc_bytes) / 1024.0;

    for (const auto& a : accounts) stop_auto(log, a);
    for (const auto& a : accounts)
      while (a->worker_alive.load()) std::this_thread::sleep_for(5ms);
    for (const auto& a : accounts) {
      AccountSession s = take_session(*a);
      if (s.client) s.client->keepalive_stop->store(true);
    }
  }
}
BENCHMARK(BM_AccountsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace omra

BENCHMARK_MAIN();
