// What the overview shows for the selection.

#include "ui_main/overview.h"

#include <gtest/gtest.h>

#include "tests/support/account_player.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;

TEST(OnlineBadge, Cases) {
  // The fifth argument is the round counter, the same value that round_counter feeds at the last
  // test; with both flags true the round line appears even at 0, and the server code is
  // upper-cased in the name line, so "s2" becomes "S2".
  BadgeView v = online_badge_view("Lý Long", "s2", true, true, 0);
  EXPECT_EQ(v.name_line, "Lý Long · S2");
  EXPECT_EQ(v.online, "● online");
  ASSERT_TRUE(v.round_line.has_value());
  EXPECT_EQ(*v.round_line, "▶ Đang auto · vòng 0");  // started, first round not begun yet

  // An empty name still keeps the separator, giving " · E1", and with both flags false no round
  // line is built even though the counter is 7.
  v = online_badge_view("", "e1", false, false, 7);
  EXPECT_EQ(v.name_line, " · E1");
  EXPECT_EQ(v.online, "○ offline");
  EXPECT_FALSE(v.round_line.has_value());  // a stopped account shows no round line

  // The largest 64-bit unsigned value comes out digit for digit, so the counter is printed without
  // wrapping or a sign.
  v = online_badge_view("A", "s1", true, true, 18446744073709551615u);
  EXPECT_EQ(*v.round_line, "▶ Đang auto · vòng 18446744073709551615");
}

// An empty list and an index past the end both give no_account.
TEST(OverviewModel, NoAccountSelected) {
  auto app = app_with({});
  EXPECT_EQ(overview_model(*app).kind, OverviewKind::no_account);
  app = app_with({{"a", "s1"}});
  // Index 1 is one past the single account, so it counts as nothing selected.
  app->selected = 1;
  EXPECT_EQ(overview_model(*app).kind, OverviewKind::no_account);
}

TEST(OverviewModel, AccountWithoutDocument) {
  auto app = app_with({{"an", "s2"}});
  const OverviewModel m = overview_model(*app);
  EXPECT_EQ(m.kind, OverviewKind::no_player);
  EXPECT_EQ(m.not_logged_in_line, "an · S2 — chưa đăng nhập");
  for (const auto& g : m.summary)
    for (const auto& r : g) EXPECT_EQ(r.value, "—");
  // Without a document the army grid still has 25 cells, each showing "0" in the empty-box colour.
  ASSERT_EQ(m.army.size(), 25u);
  for (const ArmyCell& c : m.army) {
    EXPECT_EQ(c.count, "0");
    EXPECT_EQ(c.box, colour::kEmptyBox);
  }
}

TEST(OverviewModel, AccountWithDocument) {
  auto app = app_with({{"an", "s2"}});
  const auto& a = app->accounts[0];
  // Both cities hold soldierId 1000; the expected "10" is the two "count" entries of 5 added up,
  // with the "amount" entry of 3 not counted.
  test::put_player(*a, std::make_shared<const Json>(Json::parse(R"({"name":"Lý","level":4,
      "cities":[{"soldiers":[{"soldierId":1000,"count":5}]},
                {"soldiers":[{"soldierId":1000,"count":5},{"soldierId":1000,"amount":3}]}]})")));
  // A started run brings back the round line even though the badge says offline.
  ASSERT_TRUE(a->start_run());
  a->round_counter = 3;
  const OverviewModel m = overview_model(*app);
  EXPECT_EQ(m.kind, OverviewKind::player);
  EXPECT_EQ(m.badge.name_line, "Lý · S2");
  EXPECT_EQ(m.badge.online, "○ offline");
  EXPECT_EQ(m.badge.round_line, std::optional<std::string>("▶ Đang auto · vòng 3"));
  EXPECT_EQ(m.summary[0][0].value, "Lý - 5");
  EXPECT_EQ(m.army[0].label, "Trường Kích Binh:");
  EXPECT_EQ(m.army[0].count, "10");
  EXPECT_EQ(m.army[0].box, colour::kGreen);
}

}  // namespace
}  // namespace omra
