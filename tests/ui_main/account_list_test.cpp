// The account list in the main window with a thousand accounts: only the rows in view are laid
// out, scrolling brings the others, and a scrolled-to row is selected, hinted, coloured and
// given its menu as the first rows are.

#include "ui_main/account_list.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "tests/toolkit/headless_ui.h"
#include "ui_main/main_window.h"
#include "ui_test_support.h"

namespace omra {
namespace {

constexpr std::size_t kAccounts = 1000;
constexpr float kRowPitch = 17.0f + 2.0f;  // row height and grid spacing

std::string user(std::size_t i) {
  return "acc" + std::to_string(i);
}

class LongList : public ::testing::Test {
 protected:
  LongList() {
    std::vector<std::pair<std::string, std::string>> accounts;
    for (std::size_t i = 0; i < kAccounts; ++i) accounts.emplace_back(user(i), "s1");
    app = test::app_with(accounts);
  }

  std::function<void()> body() {
    return [this] {
      FrameContext fc;
      update(*app, fc);
    };
  }
  void settle() { ui.settle(body()); }

  static ImGuiWindow* rows_window() {
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
      if (std::string(w->Name).find("/account_rows_") != std::string::npos) return w;
    }
    return nullptr;
  }

  // The rows laid out in the last frame, by index.
  std::vector<std::size_t> rows_laid_out() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < kAccounts; ++i) {
      if (!ui.items(user(i)).empty()) out.push_back(i);
    }
    return out;
  }

  // Scrolls the list with the mouse wheel held over it.
  void wheel_down(int notches) {
    ImGuiWindow* list = rows_window();
    ASSERT_NE(list, nullptr);
    ui.move_mouse(list->InnerRect.GetCenter());
    for (int i = 0; i < notches; ++i) {
      ImGui::GetIO().MouseWheel = -1.0f;
      ui.frame(body());
    }
    settle();
  }

  static bool tooltip_shown() { return test::shown_tooltip() != nullptr; }

  // Whether the last frame drew a vertex of this colour inside the rectangle.
  static bool drew_colour_in(const ImRect& r, ImU32 colour) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
      for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
        if (v.col == colour && r.Contains(v.pos)) return true;
      }
    }
    return false;
  }

  test::HeadlessUi ui;
  std::unique_ptr<AppState> app;
};

TEST_F(LongList, LaysOutOnlyTheRowsInViewAndScrollsOverAll) {
  std::unique_ptr<AppState> thousand = std::move(app);
  app = test::app_with({{user(0), "s1"}});
  settle();
  const std::size_t with_one = ui.items_added();
  app = std::move(thousand);
  settle();
  // The scroll area is at most 180 high: ten rows, and a partly shown one either side.
  EXPECT_LE(ui.items_added(), with_one + 11);
  const std::vector<std::size_t> rows = rows_laid_out();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), 0u);
  ImGuiWindow* list = rows_window();
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->ContentSize.y, static_cast<float>(kAccounts) * kRowPitch - 2.0f);
}

TEST_F(LongList, ScrolledRowsLieWhereTheWholeListWouldPutThem) {
  settle();
  ImGuiWindow* list = rows_window();
  ASSERT_NE(list, nullptr);
  // A row's rectangle stands a little above its place in the grid.
  const float offset = ui.items(user(0))[0].rect.Min.y - list->DC.CursorStartPos.y;
  wheel_down(60);
  ASSERT_GT(list->Scroll.y, 100 * kRowPitch);
  const std::vector<std::size_t> rows = rows_laid_out();
  ASSERT_FALSE(rows.empty());
  const std::size_t first_in_view = static_cast<std::size_t>(list->Scroll.y / kRowPitch);
  EXPECT_LE(rows.front(), first_in_view);
  EXPECT_GE(rows.back(), first_in_view + 8);
  EXPECT_LE(rows.size(), 12u);
  for (std::size_t i : rows) {
    const float top = ui.items(user(i))[0].rect.Min.y;
    EXPECT_FLOAT_EQ(top, list->DC.CursorStartPos.y + static_cast<float>(i) * kRowPitch + offset)
        << i;
  }
}

TEST_F(LongList, AScrolledRowIsSelectedHintedAndColoured) {
  settle();
  wheel_down(60);
  const std::vector<std::size_t> rows = rows_laid_out();
  ASSERT_GE(rows.size(), 5u);
  const std::size_t picked = rows[3];
  ASSERT_TRUE(ui.click(user(picked), body()));
  EXPECT_EQ(app->selected, picked);
  EXPECT_EQ(app->account_form.add_user, user(picked));
  EXPECT_EQ(app->account_form.add_password, "pw");
  EXPECT_EQ(app->account_form.add_server, "s1");

  ui.move_mouse(*ui.centre_of(user(picked)));
  settle();
  EXPECT_TRUE(tooltip_shown());
  const ImRect selected = ui.items(user(picked))[0].rect;
  const ImRect other = ui.items(user(rows[4]))[0].rect;
  EXPECT_TRUE(drew_colour_in(selected, colour::kAmber));
  EXPECT_FALSE(drew_colour_in(other, colour::kAmber));
  EXPECT_TRUE(drew_colour_in(other, colour::kCream));
}

TEST_F(LongList, AScrolledRowsMenuActsOnThatAccount) {
  settle();
  wheel_down(60);
  const std::vector<std::size_t> rows = rows_laid_out();
  ASSERT_GE(rows.size(), 5u);
  const std::size_t picked = rows[4];
  const std::string tag = user(picked) + "@s1";
  ASSERT_TRUE(ui.click(user(picked), body(), 1));
  ui.settle(body(), 2);
  ASSERT_FALSE(ui.items("⚙ Cài đặt — " + tag).empty()) << "the row menu did not open";
  ASSERT_TRUE(ui.click("Xoá acc", body()));
  ASSERT_EQ(app->accounts.size(), kAccounts - 1);
  EXPECT_EQ(app->accounts[picked]->user, user(picked + 1));
  EXPECT_EQ(test::count_lines_ending(*app, "[" + tag + "] Đã xoá " + tag + "."), 1u);
}

}  // namespace
}  // namespace omra
