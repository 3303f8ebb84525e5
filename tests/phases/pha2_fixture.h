#pragma once
// A logged-in client on an in-process fake game server, with the player document and rule
// tables put straight into its session, and the context's lines collected in order.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/records/auto_ctx.h"
#include "client/client.h"
#include "tests/client/client_fixture.h"
#include "tests/support/fake_game_server.h"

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

class Pha2Fixture : public ::testing::Test {
 protected:
  Pha2Fixture() : client_(new_client(test_options(server_))) {
    client_->session.with([](ClientSession& s) { s.token = "test-token"; });
    ctx_.client = client_;
    ctx_.log = [this](std::string_view line) { lines_.emplace_back(line); };
  }

  void set_player(const Json& player) {
    auto doc = std::make_shared<const Json>(player);
    client_->session.with([&](ClientSession& s) { s.player = doc; });
  }
  void set_rules(const Json& rules) {
    auto doc = std::make_shared<const Json>(rules);
    client_->session.with([&](ClientSession& s) { s.static_doc = doc; });
  }
  // Refuses every later `command` with the server's message.
  void refuse(const std::string& command, const std::string& message) {
    server_.script(command, FakeReply::json({{"ok", false}, {"message", message}}));
  }

  // The commands the server received, oldest first.
  std::vector<SentCommand> sent() const {
    std::vector<SentCommand> out;
    for (const RecordedRequest& r : server_.requests())
      if (!r.command.empty()) out.push_back({r.command, json_member(*r.json, "args")});
    return out;
  }
  std::vector<std::string> take_lines() { return std::exchange(lines_, {}); }
  void reset() {
    server_.clear_requests();
    lines_.clear();
  }

  FakeGameServer server_;
  std::shared_ptr<Client> client_;
  AutoCtx ctx_;
  std::vector<std::string> lines_;
};

// A player whose only city (id 1) holds the buildings (type, level, position) and the resources.
inline Json city_player(const std::vector<std::tuple<int, int, int>>& buildings,
                        Json resources = Json::object(), Json city_extra = Json::object()) {
  Json list = Json::array();
  for (const auto& [type, level, position] : buildings)
    list.push_back({{"named", type}, {"level", level}, {"position", position}});
  Json city{{"cityId", 1}, {"buildings", list}};
  for (const auto& [k, v] : city_extra.items()) city[k] = v;
  return Json{{"currentCityId", 1}, {"cities", {city}}, {"resources", std::move(resources)}};
}

}  // namespace omra::test
