// Reading a reply's text: a 1 MiB player document and a short command reply, in the browser's
// reading every reply goes through and in the standard one, side by side with their floor, the
// JSON library's own parser on the same text (which refuses what the browser's reading repairs).

#include <benchmark/benchmark.h>

#include <string>

#include "data/json.h"
#include "data/json_reader.h"

namespace {

using omra::Json;

// The compact text of a player document of about `bytes` bytes, shaped like the game's, with
// Vietnamese names.
std::string player_text(std::size_t bytes) {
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
                      {"name", "Thành Triều Ca " + std::to_string(i)},
                      {"buildings", buildings},
                      {"soldiers", Json::array({{{"soldierId", 1}, {"num", 100}}})}});
    for (int g = 0; g < 20; ++g)
      generals.push_back({{"gi", i * 20 + g},
                          {"name", "Tướng Khương Tử Nha " + std::to_string(g)},
                          {"level", g},
                          {"exp", 12345.5 + g}});
  }
  const Json reply = {{"snap", "b.2"},
                      {"player",
                       {{"name", "Tester"},
                        {"level", 30},
                        {"cities", cities},
                        {"generals", generals},
                        {"resources", {{"food", 1}, {"wood", 2}, {"gold", 5}}}}}};
  return omra::dump_json(reply);
}

const std::string& big_reply() {
  static const std::string* const text = new std::string(player_text(1 << 20));
  return *text;
}

const std::string& small_reply() {
  static const std::string* const text = new std::string(
      R"({"ok":true,"snap":"b.3","result":{"meta":{"ten":"Quà online","con":3}},)"
      R"("giuNguyen":["cities","generals"],"player":{"level":31,"resources":{"food":9}}})");
  return *text;
}

void read_with(benchmark::State& state, const std::string& text, omra::JsonReading reading) {
  for (auto _ : state) {
    auto v = omra::parse_json(text, reading);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void floor_of(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    Json v = Json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_BigReplyBrowser(benchmark::State& s) {
  read_with(s, big_reply(), omra::JsonReading::browser);
}
void BM_BigReplyStandard(benchmark::State& s) {
  read_with(s, big_reply(), omra::JsonReading::standard);
}
void BM_BigReplyFloor(benchmark::State& s) {
  floor_of(s, big_reply());
}
void BM_SmallReplyBrowser(benchmark::State& s) {
  read_with(s, small_reply(), omra::JsonReading::browser);
}
void BM_SmallReplyFloor(benchmark::State& s) {
  floor_of(s, small_reply());
}
BENCHMARK(BM_BigReplyBrowser)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigReplyStandard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigReplyFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallReplyBrowser);
BENCHMARK(BM_SmallReplyFloor);

}  // namespace

BENCHMARK_MAIN();
