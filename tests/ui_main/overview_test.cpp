// The overview panel in headless frames: the three presentations and the log filter.

#include "ui_main/overview.h"

#include <gtest/gtest.h>

#include "tests/support/account_player.h"
#include "tests/toolkit/headless_ui.h"
#include "ui_test_support.h"

namespace omra {
namespace {

// Two accounts are loaded, and HeadlessUi runs whole frames without a screen.
class OverviewPanel : public ::testing::Test {
 protected:
  // A fresh callable is built for each call, and settle and click take it to draw the panel inside
  // a window named "overview" as often as they need.
  std::function<void()> body() {
    return [this] { test::in_window("overview", [this] { overview_panel_ui(*app); }); };
  }

  test::HeadlessUi ui;
  std::unique_ptr<AppState> app = test::app_with({{"an", "s2"}, {"bình", "s1"}});
};

TEST_F(OverviewPanel, DrawsWithoutAccountWithoutDocumentAndWithOne) {
  // 9 is past both accounts, so the first frame draws the no-account presentation; 0 then picks
  // "an" without a document, and put_player switches it to the player presentation.
  app->selected = 9;
  ui.settle(body());
  EXPECT_FALSE(ui.items("Cá nhân").empty());  // the log section is drawn in every case
  app->selected = 0;
  ui.settle(body());
  test::put_player(*app->accounts[0], std::make_shared<const Json>(test::large_player()));
  ui.settle(body());
  EXPECT_FALSE(ui.items("Xem tất cả").empty());
}

TEST_F(OverviewPanel, LogFilterChoices) {
  // Each line carries its account's user@server key, so the two filter choices have lines to
  // separate.
  log_line(app->log, std::string("an@s2"), "của an");
  log_line(app->log, std::string("bình@s1"), "của bình");
  ui.settle(body());
  ASSERT_TRUE(ui.click("Cá nhân", body()));
  EXPECT_FALSE(app->log_show_all);
  // Clicking the current choice again does not flip the flag.
  ASSERT_TRUE(ui.click("Cá nhân", body()));  // already chosen: stays
  EXPECT_FALSE(app->log_show_all);
  ASSERT_TRUE(ui.click("Xem tất cả", body()));
  EXPECT_TRUE(app->log_show_all);
}

TEST_F(OverviewPanel, FilterSitsAtTheRightEndWithPersonalRightmost) {
  ui.settle(body());
  const auto mine = ui.items("Cá nhân");
  const auto all = ui.items("Xem tất cả");
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(all.size(), 1u);
  // Personal must start at or after the right edge of "Xem tất cả" and end within 40 pixels of the
  // display's right edge.
  EXPECT_GE(mine[0].rect.Min.x, all[0].rect.Max.x);
  EXPECT_GT(mine[0].rect.Max.x, ImGui::GetIO().DisplaySize.x - 40);
}

TEST_F(OverviewPanel, ManyLogLinesKeepTheNewestInView) {
  // 700 lines are more than the list can show, so it must scroll; settling over 4 frames gives the
  // scroll time to reach the bottom.
  for (int i = 0; i < 700; ++i) log_line(app->log, std::nullopt, "dòng " + std::to_string(i));
  ui.settle(body(), 4);
  ImGuiWindow* list = nullptr;
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
    // The list is a child window whose full name contains "log_lines", so it is found by a
    // substring search.
    if (std::string(w->Name).find("log_lines") != std::string::npos) list = w;
  }
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->ScrollMax.y, 0.0f);
  EXPECT_FLOAT_EQ(list->Scroll.y, list->ScrollMax.y);
}

}  // namespace
}  // namespace omra
