// Merging a command reply into a 1 MiB cached player, and handing a reader the cached player as a
// snapshot against a deep copy of it.

#include <benchmark/benchmark.h>

#include "client/client.h"
#include "client/commands.h"

namespace {

using omra::Json;

// A player document of about `bytes` bytes of compact JSON, shaped like the game's.
Json big_player(std::size_t bytes) {
  Json p = {{"name", "Tester"}, {"level", 30}, {"currentCityId", 1}, {"quests", Json::array()}};
  Json cities = Json::array();
  Json generals = Json::array();
  for (int i = 0; omra::dump_json(cities).size() + omra::dump_json(generals).size() < bytes; ++i) {
    Json buildings = Json::array();
    for (int b = 0; b < 40; ++b)
      buildings.push_back({{"named", b % 24 + 1},
                           {"level", b % 20},
                           {"position", b + 1},
                           {"state", 0},
                           {"endTime", 1700000000000 + b}});
    cities.push_back({{"cityId", i + 1},
                      {"isMain", i == 0},
                      {"buildings", buildings},
                      {"soldiers", Json::array({{{"soldierId", 1}, {"num", 100}}})}});
    for (int g = 0; g < 20; ++g)
      generals.push_back(
          {{"gi", i * 20 + g}, {"name", "Tướng " + std::to_string(g)}, {"level", g}});
  }
  p["cities"] = std::move(cities);
  p["generals"] = std::move(generals);
  p["resources"] = {{"food", 1}, {"wood", 2}, {"stone", 3}, {"iron", 4}, {"gold", 5}};
  return p;
}

std::shared_ptr<omra::Client> client_with_player(const Json& player) {
  auto c = omra::new_client();
  c->session.with([&](omra::ClientSession& s) {
    s.player = std::make_shared<const Json>(player);
    s.snap = std::string("b.1");
    s.snap_base = std::string("b");
  });
  return c;
}

const Json& player_1mib() {
  static const Json* const p = new Json(big_player(1 << 20));
  return *p;
}

// The usual reply: a few changed members, the large unchanged ones listed in "giuNguyen".
void BM_MergeReplyKeepingUnchangedMembers(benchmark::State& state) {
  const auto c = client_with_player(player_1mib());
  const Json reply = {
      {"ok", true},
      {"snap", "b.2"},
      {"giuNguyen", {"cities", "generals", "quests", "name"}},
      {"player", {{"level", 31}, {"currentCityId", 1}, {"resources", {{"food", 9}}}}}};
  for (auto _ : state) omra::merge_snapshot(*c, reply);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_MergeReplyKeepingUnchangedMembers)->Unit(benchmark::kMicrosecond);

// A reply that carries the whole player.
void BM_MergeReplyWithWholePlayer(benchmark::State& state) {
  const auto c = client_with_player(player_1mib());
  const Json reply = {{"ok", true}, {"snap", "b.2"}, {"player", player_1mib()}};
  for (auto _ : state) omra::merge_snapshot(*c, reply);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_MergeReplyWithWholePlayer)->Unit(benchmark::kMicrosecond);

// What a task or a frame gets: the published snapshot.
void BM_CachedPlayerSnapshot(benchmark::State& state) {
  const auto c = client_with_player(player_1mib());
  for (auto _ : state) {
    omra::JsonPtr p = omra::cached_player(*c);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_CachedPlayerSnapshot);

// What it would cost to hand out a copy instead.
void BM_CachedPlayerDeepCopy(benchmark::State& state) {
  const auto c = client_with_player(player_1mib());
  for (auto _ : state) {
    Json copy = *omra::cached_player(*c);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CachedPlayerDeepCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
