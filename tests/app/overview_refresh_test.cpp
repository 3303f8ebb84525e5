/*
 * Checks how an account's settings take the game's overview lists. apply_overview is fed meta
 * documents directly and its result is compared with json_equal. refresh_overview runs against the
 * fixture's fake server, where a session must be stored with store_session before any command goes
 * out. The stored settings are read back with clone_account_cfg, or with account_cfg when pointer
 * identity matters.
 */
#include "app/overview_refresh.h"

#include <gtest/gtest.h>

#include "jobs_fixture.h"
#include "records/account.h"

namespace omra {
namespace {

using test::FakeReply;

Json J(const char* text) {
  return Json::parse(text);
}

TEST(ApplyOverview, ListsReplacedByTheirRules) {
  const char* start = R"({"tuong_ds": ["old"], "nha_cap": {"9": 1}, "nha_dang": [9], "x": 1})";
  struct Case {
    const char* meta;
    const char* expected;
  };
  // Each case starts from start. tuong is used only when it is a non-empty array, and nhaDang
  // alone or a non-object meta changes nothing. When nhaCap is present, nha_cap takes its value of
  // any type and nha_dang takes nhaDang, or an empty array when nhaDang is absent. The key x is
  // never touched.
  const Case cases[] = {
      {R"({"tuong": []})", start},
      {R"({"tuong": {"gi": 1}})", start},
      {R"({"nhaDang": [1]})", start},
      {R"([])", start},
      {R"({"nhaCap": {}})", R"({"tuong_ds": ["old"], "nha_cap": {}, "nha_dang": [], "x": 1})"},
      {R"({"nhaCap": 5, "nhaDang": "x"})",
       R"({"tuong_ds": ["old"], "nha_cap": 5, "nha_dang": "x", "x": 1})"},
  };
  for (const Case& c : cases) {
    Json cfg = J(start);
    apply_overview(cfg, J(c.meta));
    EXPECT_TRUE(json_equal(cfg, J(c.expected))) << c.meta << " gave " << cfg.dump();
  }

  // Each tuong entry becomes an object with exactly cap, gi, gioi, icon and ten. The non-object
  // entry 5 gets all defaults, cap "3" becomes 3, ten 9 becomes "9", icon 2.5 becomes 2, gioi true
  // becomes 0, and the non-numeric gi "x" is kept.
  Json cfg = J(start);
  apply_overview(cfg, J(R"({"tuong": [{"gi": 7, "ten": "A", "cap": "3"}, 5,
                                       {"gi": "x", "ten": 9, "icon": 2.5, "gioi": true}]})"));
  const Json want = Json::array({
      {{"cap", 3}, {"gi", 7u}, {"gioi", 0}, {"icon", 0}, {"ten", "A"}},
      {{"cap", 0}, {"gi", 0}, {"gioi", 0}, {"icon", 0}, {"ten", ""}},
      {{"cap", 0}, {"gi", "x"}, {"gioi", 0}, {"icon", 2}, {"ten", "9"}},
  });
  EXPECT_TRUE(json_equal(cfg["tuong_ds"], want)) << cfg["tuong_ds"].dump();
}

class RefreshOverview : public test::JobsFixture {};

TEST_F(RefreshOverview, SendsTheCommandOnTheSessionAndStoresTheLists) {
  auto account = new_account();
  refresh_overview(*account);
  EXPECT_TRUE(server.requests().empty()) << "no client, nothing sent";

  auto client = logged_in_client(*account);
  ASSERT_TRUE(store_session(*account, session_generation(*account), client, nullptr));
  server.script("overview_state",
                FakeReply::json({{"ok", true},
                                 {"result",
                                  {{"meta",
                                    {{"tuong", Json::array({{{"gi", 3}, {"ten", "Dương Tiễn"}}})},
                                     {"nhaCap", {{"13", 7}}},
                                     {"nhaDang", Json::array({13})}}}}}}));
  refresh_overview(*account);
  const auto sent = server.requests_to("overview_state");
  ASSERT_EQ(sent.size(), 1u);
  // The command carries an empty args object, and the three lists land in tuong_ds, nha_cap and
  // nha_dang.
  EXPECT_TRUE(json_equal(sent[0].json->at("args"), Json::object()));
  const Json cfg = clone_account_cfg(*account);
  EXPECT_EQ(cfg["tuong_ds"][0]["ten"], "Dương Tiễn");
  EXPECT_TRUE(json_equal(cfg["nha_cap"], J(R"({"13": 7})")));
  EXPECT_TRUE(json_equal(cfg["nha_dang"], J("[13]")));

  // A refused command changes nothing and logs nothing.
  server.script("overview_state", FakeReply::json({{"ok", false}, {"message", "không"}}));
  refresh_overview_job(account);
  EXPECT_TRUE(json_equal(clone_account_cfg(*account), cfg));
  EXPECT_TRUE(lines().empty());

  // A reply without the game's lists leaves the settings document as it is, not a copy of it.
  server.script("overview_state", FakeReply::json({{"ok", true}, {"result", {{"meta", {}}}}}));
  // The pointer is taken before the call, so the equality below shows the document was not
  // replaced. The count of 3 shows the reply was really fetched.
  const JsonPtr stored = account_cfg(*account);
  refresh_overview(*account);
  EXPECT_EQ(server.count("overview_state"), 3u);
  EXPECT_EQ(account_cfg(*account), stored);
}

}  // namespace
}  // namespace omra
