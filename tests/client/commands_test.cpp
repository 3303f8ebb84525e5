/*
 * Drives the command calls of a logged-in client against a scripted fake game server, and checks
 * both the requests sent and what the session keeps afterwards. SetUp gives the client a token, a
 * path prefix, snapshot id b.1 and a cached player with cities and level 1, so each test can see
 * whether a reply's player and snap were merged. A reply's giuNguyen list names fields of the
 * cached player that survive the merge. A reply without that list replaces the player whole.
 * Refused replies, a null player and failed reads leave the session as it was.
 */
#include "client/commands.h"

#include <gtest/gtest.h>

#include "client/client.h"
#include "client_fixture.h"
#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = new_client(test::test_options(server_));
    // All session fields are set in one call to with, which hands over the ClientSession to
    // change.
    client_->session.with([](ClientSession& s) {
      s.token = "tok";
      s.prefix = "/s2";
      s.snap = "b.1";
      s.snap_base = "b";
      s.player = std::make_shared<const Json>(Json{{"cities", {1}}, {"level", 1}});
    });
  }
  const Endpoints& ep() const { return *client_->endpoints; }
  FakeGameServer server_;
  std::shared_ptr<Client> client_;
};

TEST_F(Commands, BodyPathTokenAndMerge) {
  server_.script("soldier_train", FakeReply::json({{"ok", true},
                                                   {"result", {{"meta", {{"n", 2}}}}},
                                                   {"snap", "b.2"},
                                                   {"giuNguyen", {"cities"}},
                                                   {"player", {{"level", 2}}}}));
  const auto reply =
      send_command(*client_, "soldier_train", Json{{"soldierId", 3}, {"amount", 20}});
  ASSERT_TRUE(reply) << reply.error().message;
  // The returned reply's player lacks cities even though the cached copy has them: the merge
  // writes only to the session.
  EXPECT_FALSE(reply->at("player").contains("cities")) << "the reply is returned as received";
  const auto reqs = server_.requests();
  ASSERT_EQ(reqs.size(), 1u);
  // The target is the session prefix followed by the command role's path.
  EXPECT_EQ(reqs[0].target, "/s2" + ep().path("command"));
  // The body wraps the caller's args with the command name and the session's current snap; the
  // expected text has its keys in sorted order.
  EXPECT_EQ(reqs[0].body,
            R"({"args":{"amount":20,"soldierId":3},"command":"soldier_train","snap":"b.1"})");
  EXPECT_EQ(reqs[0].header("authorization"), "Bearer tok");
  // Worked merge: cached {cities:[1], level:1}, reply player {level:2} with giuNguyen [cities],
  // result {cities:[1], level:2}.
  EXPECT_EQ(*cached_player(*client_), Json({{"cities", {1}}, {"level", 2}}));
  EXPECT_EQ(client_->session.get().snap, "b.2");

  // The next command carries the new snapshot id.
  ASSERT_TRUE(send_command(*client_, "other", Json::object()));
  EXPECT_EQ(server_.requests().back().json->at("snap"), "b.2");
}

TEST_F(Commands, RefusedCommandsChangeNothing) {
  struct Case {
    Json reply;
    ClientError error;
  };
  // With an empty or missing message, the error text falls back to one naming the command. The
  // first case also carries a player and a snap, to show that a refused reply's data is never
  // merged.
  const std::vector<Case> cases = {
      {{{"ok", false}, {"message", ""}, {"player", {{"x", 1}}}, {"snap", "c.1"}},
       {ErrorKind::refused, "Lệnh wall_repair bị từ chối"}},
      {{{"ok", false}, {"message", "Không đủ vàng"}, {"code", 12}},
       {ErrorKind::refused, "Không đủ vàng"}},
      {{{"ok", false}, {"code", "NO_GOLD"}},
       {ErrorKind::refused, "Lệnh wall_repair bị từ chối", "NO_GOLD"}},
  };
  for (const auto& c : cases) {
    server_.script("wall_repair", FakeReply::json(c.reply));
    const auto r = send_command(*client_, "wall_repair", Json::object());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(*cached_player(*client_), Json({{"cities", {1}}, {"level", 1}}));
    // The snap sent next time stays b.1, so a refusal does not advance the snapshot.
    EXPECT_EQ(client_->session.get().snap, "b.1");
  }
}

TEST_F(Commands, OtherOkValuesAreAccepted) {
  int n = 0;
  // Only a literal false refuses: 0, null, true and the string "false" all count as success.
  for (const Json& ok : {Json(0), Json(nullptr), Json(true), Json("false")}) {
    // ++n runs first, so the snaps are b.2, b.3, b.4 and b.5, each different from the last, which
    // makes every update visible.
    const std::string snap = "b." + std::to_string(++n + 1);
    server_.script("x", FakeReply::json({{"ok", ok}, {"snap", snap}, {"player", {{"n", n}}}}));
    ASSERT_TRUE(send_command(*client_, "x", Json::object())) << ok;
    EXPECT_EQ(*cached_player(*client_), Json({{"n", n}}));
    EXPECT_EQ(client_->session.get().snap, snap);
  }
  // A reply that is not an object is passed on and changes nothing.
  server_.script("x", FakeReply::json(Json::array({1})));
  const auto r = send_command(*client_, "x", Json::object());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, Json::array({1}));
}

TEST_F(Commands, ResultAndMeta) {
  struct Case {
    Json reply;
    Json result;
    Json meta;
  };
  // command_result gives the reply's result, or an empty object when there is none or the reply is
  // not an object; a null result stays null. command_meta gives result.meta, or an empty object
  // when result has no meta or is not an object; a null meta stays null.
  const std::vector<Case> cases = {
      {{{"ok", true}}, Json::object(), Json::object()},
      {{{"result", nullptr}}, nullptr, Json::object()},
      {{{"result", {{"meta", {{"a", 1}}}}}}, {{"meta", {{"a", 1}}}}, {{"a", 1}}},
      {{{"result", {{"meta", nullptr}}}}, {{"meta", nullptr}}, nullptr},
      {{{"result", Json::array({1})}}, Json::array({1}), Json::object()},
      {Json::array({1}), Json::object(), Json::object()},
  };
  for (const auto& c : cases) {
    // script answers every call to the command, so both calls below see the same reply.
    server_.script("overview_state", FakeReply::json(c.reply));
    const auto result = command_result(*client_, "overview_state", Json::object());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.result) << c.reply;
    const auto meta = command_meta(*client_, "overview_state", Json::object());
    ASSERT_TRUE(meta);
    EXPECT_EQ(*meta, c.meta) << c.reply;
  }
  // command_result still merges the player it drops.
  server_.script("x", FakeReply::json({{"result", 1}, {"snap", "b.9"}, {"player", {{"q", 1}}}}));
  EXPECT_EQ(*command_result(*client_, "x", Json::object()), Json(1));
  EXPECT_EQ(*cached_player(*client_), Json({{"q", 1}}));
}

TEST_F(Commands, ReadOnlyCommandsAreResentWritesAreNot) {
  // mail_list is a read by name, so the dropped reply is resent once and the second reply
  // succeeds.
  server_.script_sequence("mail_list", {FakeReply::drop(), FakeReply::json({{"result", 1}})});
  EXPECT_TRUE(send_command(*client_, "mail_list", Json::object()));
  EXPECT_EQ(server_.count("mail_list"), 2u);
  // mail_claim_all may write, so a dropped reply fails as lost_write after a single send.
  server_.script("mail_claim_all", FakeReply::drop());
  const auto r = send_command(*client_, "mail_claim_all", Json::object());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::lost_write) << r.error().message;
  EXPECT_EQ(server_.count("mail_claim_all"), 1u);
}

TEST_F(Commands, FetchPlayerEncodesTheSnapshotId) {
  struct Case {
    std::string snap;
    std::string query;
  };
  // The snap goes into the query percent-encoded: a space becomes %20, / becomes %2F, & becomes
  // %26, = becomes %3D, # becomes %23, and a non-ASCII letter is written as its UTF-8 bytes.
  for (const Case& c : {Case{"b.1", "?snap=b.1"}, Case{"a b/c&d=e", "?snap=a%20b%2Fc%26d%3De"},
                        Case{"ấ#", "?snap=%E1%BA%A5%23"}}) {
    client_->session.with([&](ClientSession& s) { s.snap = c.snap; });
    server_.script("/s2" + ep().path("player"), FakeReply::json({{"ok", 1}}));
    const auto p = fetch_player(*client_);
    ASSERT_TRUE(p);
    // The outer result succeeds; the pointer inside is null because the reply has no player field.
    EXPECT_EQ(*p, nullptr) << "no player in the reply";
    EXPECT_EQ(server_.requests().back().target, "/s2" + ep().path("player") + c.query);
    EXPECT_EQ(server_.requests().back().method, "GET");
  }
}

TEST_F(Commands, FetchPlayerReturnsThePlayerAsReceived) {
  server_.script(
      "/s2" + ep().path("player"),
      FakeReply::json({{"snap", "b.5"}, {"giuNguyen", {"cities"}}, {"player", {{"level", 9}}}}));
  const auto p = fetch_player(*client_);
  ASSERT_TRUE(p);
  ASSERT_NE(*p, nullptr);
  // The caller gets the reply's player as received, while the cache gets the merged copy.
  EXPECT_EQ(**p, Json({{"level", 9}}));
  EXPECT_EQ(*cached_player(*client_), Json({{"cities", {1}}, {"level", 9}}));

  server_.script("/s2" + ep().path("player"),
                 FakeReply::json({{"snap", "b.6"}, {"player", nullptr}}));
  const auto none = fetch_player(*client_);
  ASSERT_TRUE(none);
  ASSERT_NE(*none, nullptr);
  // A null player comes back as a pointer to a null Json, not as a null pointer. It is not merged,
  // and the reply's snap b.6 is not taken either.
  EXPECT_TRUE((*none)->is_null());
  EXPECT_EQ(*cached_player(*client_), Json({{"cities", {1}}, {"level", 9}}));
  EXPECT_EQ(client_->session.get().snap, "b.5");
}

// What the four keepers of a player copy get: the merged copy, the reply's own player only
// while the client holds none, nothing without a player, and the error of a failed read.
TEST_F(Commands, FetchMergedPlayerGivesTheCopyToKeep) {
  const std::string path = "/s2" + ep().path("player");
  server_.script(
      path,
      FakeReply::json({{"snap", "b.5"}, {"giuNguyen", {"cities"}}, {"player", {{"level", 9}}}}));
  auto p = fetch_merged_player(*client_);
  ASSERT_TRUE(p);
  ASSERT_NE(*p, nullptr);
  EXPECT_EQ(**p, Json({{"cities", {1}}, {"level", 9}}));
  // The returned pointer is the very object now cached.
  EXPECT_EQ(*p, cached_player(*client_));

  server_.script(path, FakeReply::json({{"snap", "b.6"}}));
  p = fetch_merged_player(*client_);
  ASSERT_TRUE(p);
  // With no player in the reply, nothing is returned, even though a cached copy exists.
  EXPECT_EQ(*p, nullptr);

  client_->session.with([](ClientSession& s) { s.player = nullptr; });
  server_.script(path, FakeReply::json({{"player", "kỳ lạ"}}));
  p = fetch_merged_player(*client_);
  ASSERT_TRUE(p);
  ASSERT_NE(*p, nullptr);
  // With no cached player, the reply's player is returned as it came, even a string.
  EXPECT_EQ(**p, Json("kỳ lạ"));

  server_.script(path, FakeReply::json({{"message", "bảo trì"}}, 503));
  p = fetch_merged_player(*client_);
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error().kind, ErrorKind::http_status);
}

TEST_F(Commands, HttpGetMergesAndReturnsTheReply) {
  server_.script("/s2/x?y=1", FakeReply::json({{"snap", "z.1"}, {"player", {{"g", 1}}}}));
  // The caller's path, query included, gets the session prefix, and the call carries the session
  // token.
  const auto r = http_get(*client_, "/x?y=1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->at("player"), Json({{"g", 1}}));
  EXPECT_EQ(*cached_player(*client_), Json({{"g", 1}}));
  EXPECT_EQ(server_.requests().back().header("authorization"), "Bearer tok");
}

TEST_F(Commands, RuleTablesAreFetchedOnceAndOnlyAsAnObject) {
  const std::string path = "/s2" + ep().path("rule_table");
  // An empty body (read as null), an array and a 503 reply each fail and are not cached. The
  // fourth reply is an object and is kept.
  server_.script_sequence(
      path, {FakeReply::text("", 200, "application/json"), FakeReply::json(Json::array()),
             FakeReply::json({{"buildCost", {{"1", 2}}}}, 503),
             FakeReply::json({{"buildCost", Json::object()}})});
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(static_document(*client_)) << i;
  const auto doc = static_document(*client_);
  ASSERT_TRUE(doc);
  EXPECT_EQ(**doc, Json({{"buildCost", Json::object()}}));
  const auto again = static_document(*client_);
  ASSERT_TRUE(again);
  // Compared by pointer: the second call returns the cached document, and the count of four
  // requests shows that no fifth fetch went out.
  EXPECT_EQ(again->get(), doc->get()) << "the same snapshot, not a new fetch";
  EXPECT_EQ(server_.count(path), 4u);
}

}  // namespace
}  // namespace omra
