// What the overview and the log panel show for the selection.

#include <gtest/gtest.h>

#include "ui_main/ui_logic.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;

TEST(OverviewModel, NoAccountSelected) {
  auto app = app_with({});
  EXPECT_EQ(overview_model(*app).kind, OverviewKind::no_account);
  app = app_with({{"a", "s1"}});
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
  ASSERT_EQ(m.army.size(), 25u);
  for (const ArmyCell& c : m.army) {
    EXPECT_EQ(c.count, "0");
    EXPECT_EQ(c.box, colour::kEmptyBox);
  }
}

TEST(OverviewModel, AccountWithDocument) {
  auto app = app_with({{"an", "s2"}});
  const auto& a = app->accounts[0];
  a->player.set(std::make_shared<const Json>(Json::parse(R"({"name":"Lý","level":4,
      "cities":[{"soldiers":[{"soldierId":1000,"count":5}]},
                {"soldiers":[{"soldierId":1000,"count":5},{"soldierId":1000,"amount":3}]}]})")));
  a->running = true;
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

TEST(VisibleLogLines, Filter) {
  auto app = app_with({{"an", "s1"}, {"an", "s2"}});
  log_line(app->log, std::nullopt, "chung");
  log_line(app->log, std::string("an@s1"), "một");
  log_line(app->log, std::string("an@s2"), "hai");
  log_line(app->log, std::string("an@s10"), "mười");

  auto ends = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.substr(l.rfind(' ') + 1));
    return out;
  };
  struct Case {
    bool show_all;
    std::size_t selected;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {true, 0, {"chung", "một", "hai", "mười"}},
      {false, 0, {"chung", "một"}},  // same user on another server stays apart
      {false, 1, {"chung", "hai"}},
      {false, 9, {"chung"}},  // nothing selected: only lines of no account
  };
  for (const Case& c : cases) {
    app->log_show_all = c.show_all;
    app->selected = c.selected;
    EXPECT_EQ(ends(visible_log_lines(*app)), c.shown) << c.show_all << " " << c.selected;
  }
}

TEST(VisibleLogLines, EmptyLog) {
  auto app = app_with({{"a", "s1"}});
  app->log_show_all = false;
  EXPECT_TRUE(visible_log_lines(*app).empty());
}

}  // namespace
}  // namespace omra
