// Resident memory of 200 and of 1,000 logged-in accounts whose workers run, beyond their player
// documents, and the sockets each account holds open to the game server. Goals: under 2 MiB
// and at most 2 sockets per account. Reported as counters; the time figure means nothing here.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/records/account.h"
#include "app/records/log.h"
#include "app/worker.h"
#include "client/client.h"
#include "client/commands.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/quiet_cfg.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

std::int64_t resident_bytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  long pages_total = 0;
  long pages_resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(f);
  return read == 2 ? static_cast<std::int64_t>(pages_resident) * sysconf(_SC_PAGESIZE) : 0;
}

struct SocketCount {
  // Client ends of connections to the server.
  std::size_t total = 0;
  // The most connections that one account holds, as the server sees them: grouped by the
  // token of each connection's last request (connections that carried only the login, which
  // has no token, are left out).
  std::size_t most = 0;
};

SocketCount sockets_per_account(const test::FakeGameServer& server) {
  SocketCount count;
  count.total = server.client_sockets();
  std::map<std::string, std::size_t> per_token;
  for (const auto& r : server.last_requests_of_open_connections())
    if (auto token = r.header("authorization"))
      count.most = std::max(count.most, ++per_token[*token]);
  return count;
}

void BM_AccountsMemory(benchmark::State& state) {
  const auto kAccounts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Idle connections stay open on the server's side, as a real server's keep-alive time-out
    // outlasts the gaps between one account's requests.
    test::FakeGameServer server({.keep_alive_seconds = 60, .endpoints = nullptr, .tls = false});
    const auto log = make_log_sink(-1);
    // Workers spend their time in the wait between rounds, as they do in a real run; the
    // keep-alive ticks at the same pace, so it has run once before the measurement.
    const auto loop_min = std::make_shared<RoundInterval>(1);
    // The rounds hold the round's own work and the Pha 1 block alone, no phase drivers.
    const RoundPlan plan{};
    WorkerOptions options;
    options.pause = 50ms;
    options.client.keepalive_pause = 50ms;
    options.client.endpoints = server.shared_endpoints_for_test();

    // What the player documents alone cost: one parsed copy per account, counted in heap bytes
    // (resident pages may be reused from an earlier run).
    const std::size_t before_docs = mallinfo2().uordblks;
    std::vector<JsonPtr> docs;
    for (int i = 0; i < kAccounts; ++i)
      docs.push_back(std::make_shared<const Json>(test::FakeGameServer::default_player()));
    const auto doc_bytes = static_cast<std::int64_t>(mallinfo2().uordblks - before_docs);
    docs.clear();

    const std::int64_t before = resident_bytes();
    std::vector<std::shared_ptr<Account>> accounts;
    for (int i = 0; i < kAccounts; ++i) {
      accounts.push_back(make_account("mem" + std::to_string(i), "pw", "s1", test::quiet_cfg()));
      start_auto(log, loop_min, accounts.back(), plan, options);
    }
    for (const auto& a : accounts)
      while (a->round_counter.load() == 0 || !a->player.get()) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(options.client.keepalive_pause * options.client.keepalive_pauses +
                                500ms);
    const std::int64_t grown = resident_bytes() - before;
    const SocketCount sockets = sockets_per_account(server);

    state.counters["accounts"] = kAccounts;
    state.counters["rss_per_account_KiB"] =
        static_cast<double>(grown - doc_bytes) / kAccounts / 1024.0;
    state.counters["player_docs_KiB"] = static_cast<double>(doc_bytes) / 1024.0;
    state.counters["sockets_per_account"] = static_cast<double>(sockets.total) / kAccounts;
    state.counters["max_sockets_one_account"] = static_cast<double>(sockets.most);

    for (const auto& a : accounts) stop_auto(log, a);
    for (const auto& a : accounts)
      while (a->worker_alive.load()) std::this_thread::sleep_for(5ms);
    for (const auto& a : accounts) {
      AccountSession s = take_session(*a);
      if (s.client) s.client->keepalive_stop->store(true);
    }
    accounts.clear();
    // Keep-alive threads let their clients go at their next wake; then the freed memory goes
    // back to the system, so the next run's growth is its own.
    std::this_thread::sleep_for(options.client.keepalive_pause * 4);
    malloc_trim(0);
  }
}
BENCHMARK(BM_AccountsMemory)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace omra

BENCHMARK_MAIN();
