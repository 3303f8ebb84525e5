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

#include "app/app_state.h"
#include "records/account.h"
#include "records/log.h"
#include "records/settings_defaults.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/temp_dir.h"
#include "tests/ui_main/large_player.h"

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
  return test::eventually(done, timeout, std::chrono::milliseconds(5));
}

// Until every worker of the record has ended: a test that started some ends only then, so no
// worker is still setting up its first connection while the test program exits.
inline void wait_for_workers(const AppState& app) {
  EXPECT_TRUE(wait_until([&] {
    for (const auto& a : app.accounts)
      if (a->worker_alive()) return false;
    return true;
  }));
}

// The fake game server, made the program's game origin through OMRA_ENDPOINTS. The program
// reads its endpoints once per process, so every GameOrigin of a process listens on the port
// the first one took: tests that run one after another in one process each reach their own
// server. The first must be made before anything reads the endpoints.
class GameOrigin {
 public:
  GameOrigin() : server(FakeServerOptions{}, port_taken()) {
    if (port_taken() == 0) {
      port_taken() = server.port();
      endpoints_dir().write("endpoints.json", "{\"web_origin\": \"" + server.origin() + "\"}");
      setenv("OMRA_ENDPOINTS", (endpoints_dir() / "endpoints.json").c_str(), 1);
    }
    for (const char* v : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  }

  test::FakeGameServer server;

 private:
  static int& port_taken() {
    static int port = 0;
    return port;
  }
  static TempDir& endpoints_dir() {
    static TempDir dir;
    return dir;
  }
};

}  // namespace omra::test
