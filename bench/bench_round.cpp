// CPU time of one whole automation round against the in-process fake game server, with a
// player of 3 cities, 40 buildings and 30 quests. The measured time is this thread's CPU
// time (the server answers on threads of its own), so it is the program's share of a round.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "app/account.h"
#include "app/auto_ctx.h"
#include "app/engine_plugins.h"
#include "app/log.h"
#include "client/client.h"
#include "engine/round.h"
#include "tests/support/fake_game_server.h"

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

// `with_drivers`: the Pha 2 to Pha 6 drivers and the extended tasks plugged in, as start-up
// does; without, the round's own work and the Pha 1 block alone.
void whole_round(benchmark::State& state, bool with_drivers) {
  if (with_drivers) install_engine_plugins();
  testing::FakeGameServer server;
  server.script("/api/game/player",
                testing::FakeReply::json({{"player", realistic_player()}, {"snap", "s1.2"}}));
  ClientOptions options;
  options.endpoints = server.shared_endpoints_for_test();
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
  rusage before{};
  getrusage(RUSAGE_THREAD, &before);
  for (auto _ : state) run_round(account, sink, ++number);
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  // This thread's CPU split: its own code, and the kernel (the loopback network stack, which
  // also does part of the server's receiving on this thread).
  const auto ms = [](const timeval& a, const timeval& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 +
           static_cast<double>(b.tv_usec - a.tv_usec) / 1e3;
  };
  state.counters["user_ms_per_round"] =
      ms(before.ru_utime, after.ru_utime) / static_cast<double>(number);
  state.counters["system_ms_per_round"] =
      ms(before.ru_stime, after.ru_stime) / static_cast<double>(number);
  state.counters["requests_per_round"] =
      static_cast<double>(server.requests().size()) / static_cast<double>(number);
}
void BM_RoundWithoutDrivers(benchmark::State& state) {
  whole_round(state, false);
}
void BM_RoundWithDrivers(benchmark::State& state) {
  whole_round(state, true);
}
BENCHMARK(BM_RoundWithoutDrivers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundWithDrivers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace omra

BENCHMARK_MAIN();
