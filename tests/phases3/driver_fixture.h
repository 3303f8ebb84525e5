#pragma once
// A logged-in context against the in-process fake game server, with the driver's lines and the
// requests it sent collected for comparison.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/auto_ctx.h"
#include "client/commands.h"
#include "client/login.h"
#include "data/json_fields.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"

namespace omra::test {

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client = new_client(fake_server_options(server));
    ASSERT_TRUE(portal_login(client, "tester", "secret", "s1").has_value());
    // The keep-alive thread would add its posts to the request log.
    client->keepalive_stop->store(true);
    ctx.client = client;
    ctx.log = [this](std::string_view line) { lines.emplace_back(line); };
    server.clear_requests();
  }

  void TearDown() override { client->keepalive_stop->store(true); }

  // Makes `player` the client's cached player, then forgets that request and every line.
  void set_player(const Json& player) {
    server.script(client->endpoints->path("player"),
                  FakeReply::json({{"player", player}, {"snap", "s1.3"}}));
    ASSERT_TRUE(fetch_player(*client).has_value());
    server.clear_requests();
    lines.clear();
  }

  void set_rules(FakeReply reply) { server.script(client->endpoints->path("rule_table"), reply); }
  void set_rules(const Json& rules) { set_rules(FakeReply::json(rules)); }

  // The command name of a role of the endpoints file; every role a driver uses must have one.
  const std::string& cmd(std::string_view role) const {
    const std::string& name = client->endpoints->command(role);
    EXPECT_FALSE(name.empty()) << "no command for the role " << role;
    return name;
  }

  // An accepted command whose "result"."meta" is `meta`.
  void reply_meta(std::string_view role, const Json& meta) {
    server.script(cmd(role), FakeReply::json({{"ok", true}, {"result", {{"meta", meta}}}}));
  }
  void reply_result(std::string_view role, const Json& result) {
    server.script(cmd(role), FakeReply::json({{"ok", true}, {"result", result}}));
  }
  void refuse(std::string_view role, const std::string& message) {
    server.script(cmd(role), FakeReply::json({{"ok", false}, {"message", message}}));
  }

  // Every request since the last reset except keep-alives: "command {args}" for commands,
  // "GET path" for reads.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const RecordedRequest& r : server.requests()) {
      if (!r.command.empty()) {
        out.push_back(r.command + " " + dump_json(json_member(*r.json, "args")));
      } else if (r.path != client->endpoints->path("keep_alive")) {
        out.push_back(r.method + " " + r.path);
      }
    }
    return out;
  }

  void reset() {
    server.clear_requests();
    lines.clear();
  }

  FakeGameServer server;
  std::shared_ptr<Client> client;
  AutoCtx ctx;
  std::vector<std::string> lines;
};

}  // namespace omra::test
