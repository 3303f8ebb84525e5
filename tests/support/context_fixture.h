#pragma once
// An account logged in to an in-process fake game server, as the round, the phase drivers and
// the extended tasks see it: the client, the context a task receives, the lines the task wrote
// and the account's log, and the requests the server saw.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/client.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "records/account.h"
#include "records/auto_ctx.h"
#include "records/log.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"

namespace omra::test {

// One command as the server received it.
struct SentCommand {
  std::string command;
  Json args;
  // As the wire carries them: a parsed 20 is unsigned, a written one signed.
  friend bool operator==(const SentCommand& a, const SentCommand& b) {
    return a.command == b.command && dump_json(a.args) == dump_json(b.args);
  }
  friend std::ostream& operator<<(std::ostream& os, const SentCommand& c) {
    return os << c.command << " " << dump_json(c.args);
  }
};

// Lines a task wrote, and commands the server received, as tests compare them.
using Lines = std::vector<std::string>;
using Sent = std::vector<SentCommand>;

// The session's player before the test puts its own.
enum class StartingPlayer {
  // The server's default player, as a login leaves the session.
  server_default,
  // None at all.
  none,
};

class ContextFixture : public ::testing::Test {
 protected:
  // Built here rather than in SetUp, so a test's own constructor can already script and set.
  explicit ContextFixture(StartingPlayer start = StartingPlayer::server_default)
      : client(new_client(fake_server_options(server))) {
    // A session as a login leaves it, without the login's requests.
    client->session.with([&](ClientSession& s) {
      s.token = "token-1";
      if (start == StartingPlayer::server_default)
        s.player = std::make_shared<const Json>(FakeGameServer::default_player());
    });
    ctx.client = client;
    ctx.log = [this,
               account_log = make_log_fn(sink, account_tag(*account))](std::string_view line) {
      lines.emplace_back(line);
      account_log(line);
    };
    EXPECT_TRUE(store_session(*account, session_generation(*account), client,
                              std::make_shared<AutoCtx>(ctx)));
  }

  // Makes `player` the session's player; nothing is requested.
  void set_player(const Json& player) {
    auto doc = std::make_shared<const Json>(player);
    client->session.with([&](ClientSession& s) { s.player = doc; });
  }
  // Every player read answers with `player`.
  void serve_player(const Json& player) {
    server.script(client->endpoints->path("player"),
                  FakeReply::json({{"player", player}, {"snap", "s1.2"}}));
  }
  // Serves `player` and reads it once, so it is cached as a round's read leaves it; then
  // forgets that request and every line.
  void load_player(const Json& player) {
    serve_player(player);
    ASSERT_TRUE(fetch_player(*client).has_value());
    reset();
  }

  // Makes `rules` the session's rule tables; nothing is requested.
  void set_rules(const Json& rules) {
    auto doc = std::make_shared<const Json>(rules);
    client->session.with([&](ClientSession& s) { s.static_doc = doc; });
  }
  // The server answers the rule-table read, which a task makes when it first needs them.
  void serve_rules(FakeReply reply) {
    server.script(client->endpoints->path("rule_table"), std::move(reply));
  }
  void serve_rules(const Json& rules) { serve_rules(FakeReply::json(rules)); }

  // The command name of a role of the endpoints file; every role a task uses must have one.
  const std::string& cmd(std::string_view role) const {
    const std::string& name = client->endpoints->command(role);
    EXPECT_FALSE(name.empty()) << "no command for the role " << role;
    return name;
  }
  // An accepted command whose "result"."meta" is `meta`.
  void reply_meta(std::string_view role, const Json& meta) {
    server.script(cmd(role), FakeReply::json({{"ok", true}, {"result", {{"meta", meta}}}}));
  }
  // Refuses every later command of `role` with the server's message.
  void refuse(std::string_view role, const std::string& message) {
    server.script(cmd(role), FakeReply::json({{"ok", false}, {"message", message}}));
  }

  // The commands the server received, oldest first.
  std::vector<SentCommand> sent() const {
    std::vector<SentCommand> out;
    for (const RecordedRequest& r : server.requests())
      if (!r.command.empty()) out.push_back({r.command, json_member(*r.json, "args")});
    return out;
  }
  // Every request, oldest first: "command {args}" for commands, "GET path" for reads.
  std::vector<std::string> sent_requests() const {
    std::vector<std::string> out;
    for (const RecordedRequest& r : server.requests()) {
      if (!r.command.empty()) {
        out.push_back(r.command + " " + dump_json(json_member(*r.json, "args")));
      } else {
        out.push_back(r.method + " " + r.path);
      }
    }
    return out;
  }

  std::vector<std::string> take_lines() { return std::exchange(lines, {}); }
  // Forgets the requests, the lines and the account's log.
  void reset() {
    server.clear_requests();
    lines.clear();
    log_mark = sink->appended();
  }

  // The account's log since the last reset, oldest first.
  std::vector<LogEntry> log_entries() const {
    std::vector<LogEntry> all = sink->snapshot();
    const std::uint64_t since = sink->appended() - log_mark;
    if (since < all.size()) all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(since));
    return all;
  }

  // Requests as "METHOD target body", then the account's log with every time of day masked.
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
    for (const LogEntry& e : log_entries())
      out << std::regex_replace(e.line, kTime, "hh:mm:ss") << '\n';
    return out.str();
  }

  FakeGameServer server;
  // The account's log, where the round writes its own lines too; stored only, never printed.
  std::shared_ptr<LogSink> sink = make_log_sink(-1);
  // Lines the account's log had at the last reset.
  std::uint64_t log_mark = 0;
  std::shared_ptr<Account> account = make_account("tester", "mật khẩu", "s1", Json::object());
  std::shared_ptr<Client> client;
  // The context stored in the account's session has the same client and log.
  AutoCtx ctx;
  // What tasks wrote through the context, as written.
  std::vector<std::string> lines;
};

}  // namespace omra::test
