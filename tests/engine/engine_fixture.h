#pragma once
// An account logged in to an in-process fake game server, its shared log, and
// the transcript of one run (the requests the server saw, then the log lines)
// for golden-file comparison.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "app/records/account.h"
#include "app/records/auto_ctx.h"
#include "app/records/log.h"
#include "client/client.h"
#include "client/commands.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"

namespace omra::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    client = new_client(fake_server_options(server));
    log_in(FakeGameServer::default_player());
  }

  // A session as a login leaves it, without the login's own requests in the
  // transcript.
  void log_in(const Json& player) {
    client->session.with([&](ClientSession& s) {
      s.token = "token-1";
      s.player = std::make_shared<const Json>(player);
    });
    ctx = make_auto_ctx(client, make_log_fn(sink, account_tag(*account)));
    ASSERT_TRUE(store_session(*account, session_generation(*account), client, ctx));
  }

  // Every player read answers with this document.
  void serve_player(const Json& player) {
    server.script("/api/game/player", FakeReply::json({{"player", player}, {"snap", "s1.2"}}));
  }

  // Requests as "METHOD target body", then the log lines with every time of day
  // masked.
  std::string transcript() const {
    std::ostringstream out;
    out << "# requests\n";
    for (const RecordedRequest& r : server.requests()) {
      out << r.method << ' ' << r.target;
      if (r.json) out << ' ' << dump_json(*r.json);
      out << '\n';
    }
    out << "# log\n";
    static const std::regex kTime("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (const LogEntry& e : sink->snapshot())
      out << std::regex_replace(e.line, kTime, "hh:mm:ss") << '\n';
    return out.str();
  }

  // Compares the transcript with tests/engine/golden/<name>.txt;
  // OMRA_UPDATE_GOLDEN=1 rewrites the file instead.
  void expect_golden(const std::string& name) const {
    const std::string path = std::string(OMRA_ENGINE_GOLDEN_DIR) + "/" + name + ".txt";
    const std::string actual = transcript();
    const char* update = std::getenv("OMRA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      std::ofstream(path, std::ios::binary) << actual;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path << " is missing; run with OMRA_UPDATE_GOLDEN=1 to write it";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "golden file " << path;
  }

  void clear_log() { sink->entries.set({}); }

  FakeGameServer server;
  // Lines are only stored: the transcript reads them back.
  std::shared_ptr<LogSink> sink = make_log_sink(-1);
  std::shared_ptr<Account> account = make_account("tester", "mật khẩu", "s1", Json::object());
  std::shared_ptr<Client> client;
  std::shared_ptr<AutoCtx> ctx;
};

}  // namespace omra::test
