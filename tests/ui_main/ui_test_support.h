#pragma once
// Shared pieces of the window tests: an application record with accounts, a quiet log, the
// fake game server as the process-wide game origin, and waiting without fixed sleeps.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/account.h"
#include "app/app_state.h"
#include "app/log.h"
#include "app/settings_defaults.h"
#include "tests/support/fake_game_server.h"

namespace omra::test {

inline std::shared_ptr<Account> new_account(const std::string& user, const std::string& server,
                                            const std::string& password = "pw") {
  return make_account(user, password, server, normalize_cfg(Json::object()));
}

// A record with the given (user, server) accounts and a log that prints nothing.
inline std::unique_ptr<AppState> app_with(
    const std::vector<std::pair<std::string, std::string>>& accounts) {
  auto app = std::make_unique<AppState>();
  app->log = make_log_sink(-1);
  for (const auto& [user, server] : accounts) app->accounts.push_back(new_account(user, server));
  return app;
}

inline std::vector<std::string> log_lines(const AppState& app) {
  std::vector<std::string> out;
  for (const LogEntry& e : app.log->snapshot()) out.push_back(e.line);
  return out;
}

// Lines that end with `message` (the time of day in front is not compared).
inline std::size_t count_lines_ending(const AppState& app, const std::string& message) {
  std::size_t n = 0;
  for (const std::string& l : log_lines(app)) {
    if (l.size() >= message.size() &&
        l.compare(l.size() - message.size(), message.size(), message) == 0)
      ++n;
  }
  return n;
}

inline std::size_t count_lines_containing(const AppState& app, const std::string& part) {
  std::size_t n = 0;
  for (const std::string& l : log_lines(app)) n += l.find(part) != std::string::npos ? 1 : 0;
  return n;
}

inline bool wait_until(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// A player document with every part the overview reads, several cities and troop types.
inline Json large_player(int cities = 10) {
  Json list = Json::array();
  for (int c = 0; c < cities; ++c) {
    Json soldiers = Json::array();
    for (int id : {1000, 1001, 1002, 1003, 1010, 1020, 1030, 1040, 1050, 1063})
      soldiers.push_back({{"soldierId", id}, {"count", 12345 + c}});
    Json buildings = Json::array();
    for (int b = 0; b < 60; ++b) buildings.push_back({{"named", b}, {"level", 10}});
    list.push_back({{"cityId", c},
                    {"name", "Thành " + std::to_string(c)},
                    {"isMain", c == 3},
                    {"morale", 80},
                    {"buildings", buildings},
                    {"soldiers", soldiers}});
  }
  Json generals = Json::array();
  for (int g = 0; g < 300; ++g)
    generals.push_back({{"gi", g}, {"name", "Tướng " + std::to_string(g)}});
  Json bag = Json::array();
  for (int i = 0; i < 2000; ++i) bag.push_back({{"goodsId", i}, {"num", i}});
  return {{"name", "Lý Long"},
          {"level", 41},
          {"power", 123456789},
          {"money", 987654},
          {"officialTitle", "Thái sư"},
          {"guild", {{"name", "Phong Thần"}}},
          {"resources",
           {{"gold", 1},
            {"silver", 2},
            {"food", 3},
            {"wood", 4},
            {"stone", 5},
            {"iron", 6},
            {"population", 7}}},
          {"populationLimit", 900},
          {"cities", list},
          {"generals", generals},
          {"bag", bag},
          {"hoatLuc", {{"so", 120}}},
          {"reputation", 4567}};
}

// The fake game server, made the program's game origin through OMRA_ENDPOINTS. Must be made
// before anything reads the process-wide endpoints (each test runs in its own process).
class GameOrigin {
 public:
  GameOrigin() {
    path_ = ::testing::TempDir() + "omra_endpoints_" + std::to_string(server.port()) + ".json";
    std::ofstream(path_) << "{\"web_origin\": \"" << server.origin() << "\"}";
    setenv("OMRA_ENDPOINTS", path_.c_str(), 1);
    for (const char* v : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  }
  ~GameOrigin() { std::remove(path_.c_str()); }

  testing::FakeGameServer server;

 private:
  std::string path_;
};

}  // namespace omra::test
