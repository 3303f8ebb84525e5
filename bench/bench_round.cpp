// CPU time of one whole automation round against the in-process fake game server, with a
// player of 3 cities, 40 buildings and 30 quests, over plain http and over TLS. The measured
// time is this thread's CPU time (the server answers on threads of its own), so it is the
// program's share of a round. Beside it: requests and new connections per round (from the
// server's own counts, after one warm-up round), and the floor: the round's own requests, as
// the server recorded them (method, target, headers, body), replayed by a bare libcurl loop
// over one kept-alive connection, so the floor sends and receives what the round does. Rounds
// and replays run in alternating batches, so both meet the same load of the machine.
// Goals: at most 1 new connection per round; over TLS the round within 2x of the floor.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/full_round_plan.h"
#include "bench/replay.h"
#include "client/client.h"
#include "engine/round.h"
#include "records/account.h"
#include "records/auto_ctx.h"
#include "records/log.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/test_authority.h"

namespace omra {
namespace {

Json realistic_player() {
  Json cities = Json::array();
  int building = 0;
  for (int c = 0; c < 3; ++c) {
    Json buildings = Json::array();
    const int count = c == 0 ? 14 : 13;
    for (int b = 0; b < count; ++b, ++building) {
      const int named = 9 + (building % 22);
      buildings.push_back({{"named", named},
                           {"level", 1 + building % 12},
                           {"position", named <= 12 ? 41 + b : 2 + b},
                           {"state", 0}});
    }
    cities.push_back({{"cityId", 1001 + c},
                      {"isMain", c == 0},
                      {"name", "Thành " + std::to_string(c + 1)},
                      {"morale", 85},
                      {"lastAppeaseAt", 0},
                      {"endurance", 1000},
                      {"buildings", std::move(buildings)},
                      {"soldiers", Json::array({{{"soldierId", 1000}, {"count", 1200}},
                                                {{"soldierId", 1003}, {"count", 300}}})}});
  }
  Json quests = Json::array();
  for (int q = 0; q < 30; ++q)
    quests.push_back({{"name", "Nhiệm vụ số " + std::to_string(q)},
                      {"progress", q % 4 == 0 ? 10 : 3},
                      {"target", 10},
                      {"claimed", q % 8 == 0}});
  Json generals = Json::array();
  for (int g = 0; g < 12; ++g)
    generals.push_back({{"gi", g}, {"name", "Tướng " + std::to_string(g)}, {"level", 10 + g}});
  return {
      {"name", "Tester"},
      {"level", 32},
      {"currentCityId", 1002},
      {"resources",
       {{"food", 500000}, {"wood", 400000}, {"stone", 300000}, {"iron", 200000}, {"gold", 15000}}},
      {"cities", std::move(cities)},
      {"generals", std::move(generals)},
      {"quests", std::move(quests)}};
}

struct Cpu {
  double user_ms = 0;
  double system_ms = 0;
};

Cpu thread_cpu() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return {ms(r.ru_utime), ms(r.ru_stime)};
}

// Rounds and replays per batch: long enough to read the clock, short enough to alternate
// often.
constexpr int kBatch = 5;

// `with_drivers`: the full plan, as start-up builds it (the Pha 2 to Pha 6 drivers and the
// extended tasks); without, the round's own work and the Pha 1 block alone.
void whole_round(benchmark::State& state, bool with_drivers, bool tls) {
  const RoundPlan plan = with_drivers ? full_round_plan() : RoundPlan{};
  test::FakeGameServer server({.keep_alive_seconds = 5, .endpoints = nullptr, .tls = tls});
  server.script("/api/game/player",
                test::FakeReply::json({{"player", realistic_player()}, {"snap", "s1.2"}}));
  ClientOptions options;
  options.endpoints = server.shared_endpoints_for_test();
  if (tls) options.trust_pem = test::test_authority().ca_pem;
  const std::shared_ptr<Client> client = new_client(options);
  client->session.with([](ClientSession& s) { s.token = "token-1"; });

  const auto sink = make_log_sink(-1);
  const auto account = make_account("tester", "mật khẩu", "s1", Json::object());
  store_session(*account, session_generation(*account), client,
                make_auto_ctx(client, make_log_fn(sink, account_tag(*account))));
  account->cfg.set(
      Json{{"chon", {{"thu_thue", 1}, {"thu_hoach_moi", 1}, {"chieu_mo", 1}, {"qua_thieu", 1}}},
           {"xu", {{"thu_thue", true}}},
           {"troops", "Trường Kích Binh: 2000, Kỵ Binh: 500"},
           {"sell", "Kiếm gỗ, Áo vải"}});

  std::uint64_t number = 0;
  // Steady state: the first connections are opened by a round that is not counted; the round
  // after it is the one the floor replays.
  run_round(plan, account, sink, ++number);
  server.clear_requests();
  run_round(plan, account, sink, ++number);
  bench::Replay replay(server.origin(), options.trust_pem, server.requests());
  server.clear_requests();

  std::uint64_t rounds = 0;
  std::size_t round_connections = 0;
  Cpu round_cpu;
  Cpu floor_cpu;
  std::size_t round_requests = 0;
  for (auto _ : state) {
    const std::size_t logged = server.requests().size();
    const std::size_t connections = server.connections();
    Cpu a = thread_cpu();
    for (int i = 0; i < kBatch; ++i) run_round(plan, account, sink, ++number);
    Cpu b = thread_cpu();
    round_cpu.user_ms += b.user_ms - a.user_ms;
    round_cpu.system_ms += b.system_ms - a.system_ms;
    round_requests += server.requests().size() - logged;
    round_connections += server.connections() - connections;
    a = thread_cpu();
    for (int i = 0; i < kBatch; ++i) replay.run();
    b = thread_cpu();
    floor_cpu.user_ms += b.user_ms - a.user_ms;
    floor_cpu.system_ms += b.system_ms - a.system_ms;
    rounds += kBatch;
  }
  const auto per_round = [&](double v) { return v / static_cast<double>(rounds); };
  const double cpu = per_round(round_cpu.user_ms + round_cpu.system_ms);
  const double floor = per_round(floor_cpu.user_ms + floor_cpu.system_ms);
  state.counters["user_ms_per_round"] = per_round(round_cpu.user_ms);
  state.counters["system_ms_per_round"] = per_round(round_cpu.system_ms);
  state.counters["cpu_ms_per_round"] = cpu;
  state.counters["requests_per_round"] = per_round(static_cast<double>(round_requests));
  state.counters["replayed_requests_per_round"] = static_cast<double>(replay.size());
  state.counters["new_connections_per_round"] = per_round(static_cast<double>(round_connections));
  state.counters["floor_cpu_ms_per_round"] = floor;
  state.counters["cpu_over_floor"] = floor > 0 ? cpu / floor : 0;
}
void BM_RoundWithoutDrivers(benchmark::State& state, bool tls) {
  whole_round(state, false, tls);
}
void BM_RoundWithDrivers(benchmark::State& state, bool tls) {
  whole_round(state, true, tls);
}
BENCHMARK_CAPTURE(BM_RoundWithoutDrivers, http, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundWithoutDrivers, tls, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundWithDrivers, http, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundWithDrivers, tls, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace omra

BENCHMARK_MAIN();
