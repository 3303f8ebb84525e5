#include <gtest/gtest.h>

#include "client/client.h"
#include "client/commands.h"
#include "client_fixture.h"

namespace omra {
namespace {

class SnapshotMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = new_client({.endpoints = test::endpoints_at("http://127.0.0.1:9")});
  }
  void store(const Json& player, std::string snap, std::string base) {
    client_->session.with([&](ClientSession& s) {
      s.player = std::make_shared<const Json>(player);
      s.snap = std::move(snap);
      s.snap_base = std::move(base);
    });
  }
  ClientSession session() const { return client_->session.get(); }
  std::shared_ptr<Client> client_;
};

const Json kOld = {{"cities", Json::array({1, 2})}, {"level", 3}, {"name", "old"}};

TEST_F(SnapshotMerge, RestoresUnchangedMembersWhileTheBaseHolds) {
  struct Case {
    std::string stored_base;
    Json reply;
    Json cached;
    std::string snap;
    std::string base;
  };
  const Json player = {{"level", 4}};
  const std::vector<Case> cases = {
      // Same base: "cities" is restored, "name" is not listed so it stays out.
      {"abc",
       {{"snap", "abc.7"}, {"giuNguyen", {"cities"}}, {"player", player}},
       {{"cities", Json::array({1, 2})}, {"level", 4}},
       "abc.7",
       "abc"},
      // Changed base: nothing restored, the base moves.
      {"abd",
       {{"snap", "abc.7"}, {"giuNguyen", {"cities"}}, {"player", player}},
       player,
       "abc.7",
       "abc"},
      // A member the reply does carry is never overwritten; non-text entries are skipped.
      {"abc",
       {{"snap", "abc.8"}, {"giuNguyen", {1, nullptr, "level", "name"}}, {"player", player}},
       {{"level", 4}, {"name", "old"}},
       "abc.8",
       "abc"},
      // No "." in the id: the id moves, the base stays, nothing restored.
      {"abc", {{"snap", "42"}, {"giuNguyen", {"cities"}}, {"player", player}}, player, "42", "abc"},
      // A leading "." is no base either.
      {"abc", {{"snap", ".5"}, {"giuNguyen", {"cities"}}, {"player", player}}, player, ".5", "abc"},
      // A numeric id is stored as text.
      {"abc", {{"snap", 43}, {"player", player}}, player, "43", "abc"},
      // "giuNguyen" that is not an array restores nothing.
      {"abc",
       {{"snap", "abc.9"}, {"giuNguyen", "cities"}, {"player", player}},
       player,
       "abc.9",
       "abc"},
      // No "snap": the id and base stay, nothing restored (the base is empty).
      {"abc", {{"giuNguyen", {"cities"}}, {"player", player}}, player, "s.1", "abc"},
      // The base is the part before the last ".".
      {"a.b",
       {{"snap", "a.b.c"}, {"giuNguyen", {"name"}}, {"player", player}},
       {{"level", 4}, {"name", "old"}},
       "a.b.c",
       "a.b"},
  };
  for (const auto& c : cases) {
    store(kOld, "s.1", c.stored_base);
    const Json reply = c.reply;
    merge_snapshot(*client_, reply);
    const ClientSession s = session();
    ASSERT_NE(s.player, nullptr);
    EXPECT_EQ(*s.player, c.cached) << c.reply;
    EXPECT_EQ(s.snap, c.snap) << c.reply;
    EXPECT_EQ(s.snap_base, c.base) << c.reply;
    EXPECT_EQ(reply, c.reply) << "the reply itself is never changed";
  }
}

TEST_F(SnapshotMerge, OnlyAnObjectPlayerReplacesTheCachedOne) {
  for (const Json& reply :
       {Json({{"snap", "x.1"}}), Json({{"snap", "x.1"}, {"player", nullptr}}),
        Json({{"snap", "x.1"}, {"player", Json::array({1})}}),
        Json({{"snap", "x.1"}, {"player", 5}}), Json({{"snap", "x.1"}, {"player", "p"}}),
        Json(nullptr), Json::array({{{"player", {{"a", 1}}}}}), Json("player")}) {
    store(kOld, "s.1", "s");
    merge_snapshot(*client_, reply);
    const ClientSession s = session();
    EXPECT_EQ(*s.player, kOld) << reply;
    EXPECT_EQ(s.snap, "s.1") << reply;
    EXPECT_EQ(s.snap_base, "s") << reply;
  }
}

TEST_F(SnapshotMerge, PublishedSnapshotsNeverChange) {
  store(kOld, "s.1", "s");
  const JsonPtr before = cached_player(*client_);
  merge_snapshot(*client_,
                 Json{{"snap", "s.2"}, {"giuNguyen", {"cities"}}, {"player", {{"x", 1}}}});
  EXPECT_EQ(*before, kOld);
  const JsonPtr after = cached_player(*client_);
  EXPECT_NE(before.get(), after.get());
  EXPECT_EQ(*after, Json({{"cities", Json::array({1, 2})}, {"x", 1}}));
}

TEST_F(SnapshotMerge, NoRestoreRightAfterLoginOrWithoutACachedPlayer) {
  // A stored base is empty right after login.
  store(kOld, "0", "");
  merge_snapshot(*client_,
                 Json{{"snap", "abc.1"}, {"giuNguyen", {"cities"}}, {"player", Json::object()}});
  EXPECT_EQ(*cached_player(*client_), Json::object());

  client_->session.with([](ClientSession& s) {
    s.player = nullptr;
    s.snap_base = "abc";
  });
  merge_snapshot(*client_,
                 Json{{"snap", "abc.2"}, {"giuNguyen", {"cities"}}, {"player", {{"a", 1}}}});
  EXPECT_EQ(*cached_player(*client_), Json({{"a", 1}}));
}

TEST_F(SnapshotMerge, RvalueMergeGivesTheSameResult) {
  store(kOld, "s.1", "abc");
  merge_snapshot(*client_,
                 Json{{"snap", "abc.2"}, {"giuNguyen", {"name"}}, {"player", {{"a", 1}}}});
  EXPECT_EQ(*cached_player(*client_), Json({{"a", 1}, {"name", "old"}}));
}

TEST(SnapshotBase, PartBeforeTheLastDot) {
  EXPECT_EQ(snapshot_base("abc.7"), "abc");
  EXPECT_EQ(snapshot_base("a.b.c"), "a.b");
  EXPECT_EQ(snapshot_base("42"), "");
  EXPECT_EQ(snapshot_base(".7"), "");
  EXPECT_EQ(snapshot_base("abc."), "abc");
  EXPECT_EQ(snapshot_base(""), "");
}

TEST(ReadOnlyRule, NamesAndActions) {
  Endpoints e = builtin_endpoints();
  e.commands["training_quote"] = "quote";
  e.commands["read_only"] = "peek";
  e.commands["event_state"] = "event";
  e.commands["national_war"] = "war";
  struct Case {
    std::string name;
    Json args;
    bool read_only;
  };
  const std::vector<Case> cases = {
      {"city_list", Json::object(), true},
      {"a_state", Json::object(), true},
      {"x_trang_thai", Json::object(), true},
      {"_list", Json::object(), true},
      {"list", Json::object(), false},
      {"state", Json::object(), false},
      {"city_list_x", Json::object(), false},
      {"quote", Json::object(), true},
      {"peek", nullptr, true},
      {"event", {{"action", "report"}}, true},
      {"event", {{"action", "city"}}, true},
      {"event", {{"action", "buffs"}}, true},
      {"event", {{"action", "preview"}}, true},
      {"war", {{"action", "state"}, {"lite", 1}}, true},
      {"event", {{"action", "claim"}}, false},
      {"event", {{"action", "State"}}, false},
      {"event", Json::object(), false},
      {"war", Json::array({"state"}), false},
      {"build", {{"action", "state"}}, false},
      {"", Json::object(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_read_only_command(e, c.name, c.args), c.read_only) << c.name << " " << c.args;
}

}  // namespace
}  // namespace omra
