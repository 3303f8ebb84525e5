// The settings window inside the main window, in headless frames of the whole window with the
// real fonts and game data: at the smallest main window (1024 x 640) it lies inside, and its
// footer buttons and title-bar close button can be clicked; where the main window is large
// enough it keeps its 980 x 620; its background is opaque.

#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "settings/settings_data.h"
#include "settings/settings_window.h"
#include "tests/toolkit/headless_ui.h"
#include "tests/ui_main/ui_test_support.h"
#include "ui_main/main_window.h"

namespace omra {
namespace {

constexpr const char* kWindowId = "###omra_settings_window";

class SettingsPlacement : public ::testing::Test {
 protected:
  explicit SettingsPlacement(ImVec2 display = ImVec2(1024, 640)) : ui(true, display) {
    // The built-in game data; portraits drawn as their empty place, so nothing is fetched.
    data.image = [](const ImageKey&) { ImGui::Dummy(ImVec2(20, 20)); };
    hooks.open_account_settings = program_settings_hooks().open_account_settings;
    hooks.save_accounts = [this](const AppState&) {
      ++saved;
      return true;
    };
  }

  void open_settings(std::size_t index) {
    app->editor.settings_account = index;
    ui.settle(frame);
  }

  ImGuiWindow* settings_window() const { return ImGui::FindWindowByName(kWindowId); }

  ImRect window_rect() const {
    ImGuiWindow* w = settings_window();
    return w == nullptr ? ImRect() : w->Rect();
  }

  static bool inside(const ImRect& outer, const ImRect& r) {
    return r.Min.x >= outer.Min.x && r.Min.y >= outer.Min.y && r.Max.x <= outer.Max.x &&
           r.Max.y <= outer.Max.y;
  }

  // How far the body (the window's scrolling child) scrolls.
  float body_scroll_range() const {
    for (ImGuiWindow* w : GImGui->Windows)
      if (w->ParentWindow == settings_window() && (w->Flags & ImGuiWindowFlags_ChildWindow) != 0)
        return w->ScrollMax.y;
    return -1;
  }

  ImRect display() const { return ImRect(ImVec2(0, 0), ImGui::GetIO().DisplaySize); }

  // The item's rectangle lies inside the window and the main window.
  void expect_reachable(const std::string& label) {
    const auto items = ui.items(label);
    ASSERT_EQ(items.size(), 1u) << label;
    EXPECT_TRUE(inside(window_rect(), items[0].rect)) << label;
    EXPECT_TRUE(inside(display(), items[0].rect)) << label;
  }

  test::HeadlessUi ui;
  std::unique_ptr<AppState> app = test::app_with({{"ana", "s1"}, {"bo", "s2"}});
  SettingsData data = game_settings_data();
  SettingsHooks hooks;
  int saved = 0;
  std::function<void()> frame = [this] {
    FrameContext fc;
    update(*app, fc, [this](AppState& a) { settings_window_step(a, data, hooks); });
  };
};

TEST_F(SettingsPlacement, AtTheSmallestMainWindowItLiesInsideAndItsButtonsWork) {
  open_settings(0);
  EXPECT_TRUE(inside(display(), window_rect()));
  ASSERT_TRUE(ui.click("🔨 Xây Dựng", frame));
  ui.settle(frame);
  EXPECT_EQ(app->editor.settings_section, "xd");
  EXPECT_TRUE(inside(display(), window_rect()));
  expect_reachable("💾 Lưu cài đặt");
  expect_reachable("Đóng");
  // The research list is taller than the window: the body scrolls, the footer stays in view.
  ASSERT_TRUE(ui.click("🔬 Nghiên Cứu", frame));
  ui.settle(frame);
  EXPECT_GT(body_scroll_range(), 0.0f);
  expect_reachable("💾 Lưu cài đặt");
  expect_reachable("Đóng");

  ASSERT_TRUE(ui.click("💾 Lưu cài đặt", frame));
  EXPECT_EQ(saved, 1);
  ASSERT_TRUE(ui.click("Đóng", frame));
  EXPECT_FALSE(app->editor.settings_account);

  // The title bar's close button, too.
  open_settings(1);
  const auto close = ui.centre_in_window(kWindowId, "#CLOSE");
  ASSERT_TRUE(close);
  EXPECT_TRUE(display().Contains(*close));
  ui.click_at(*close, frame);
  EXPECT_FALSE(app->editor.settings_account);
}

TEST_F(SettingsPlacement, ItsBackgroundIsOpaque) {
  open_settings(0);
  ImGuiWindow* w = settings_window();
  ASSERT_NE(w, nullptr);
  ASSERT_GT(w->DrawList->VtxBuffer.Size, 0);
  // The window's fill is the first shape of its draw list.
  EXPECT_EQ(w->DrawList->VtxBuffer[0].col >> IM_COL32_A_SHIFT, 0xFFu);
}

TEST_F(SettingsPlacement, MovedOrLeftLargerThanTheMainWindowItComesBackInside) {
  open_settings(0);
  ImGui::SetWindowPos(kWindowId, ImVec2(700, 400));
  ImGui::SetWindowSize(kWindowId, ImVec2(1100, 700));
  ui.settle(frame);
  EXPECT_TRUE(inside(display(), window_rect()));
  expect_reachable("💾 Lưu cài đặt");
}

class SettingsPlacementLarge : public SettingsPlacement {
 protected:
  SettingsPlacementLarge() : SettingsPlacement(ImVec2(1280, 800)) {}
};

TEST_F(SettingsPlacementLarge, KeepsItsSizeAndFollowsTheMainWindowWhenItShrinks) {
  open_settings(0);
  EXPECT_EQ(window_rect().GetSize().x, 980.0f);
  EXPECT_EQ(window_rect().GetSize().y, 620.0f);
  EXPECT_TRUE(inside(display(), window_rect()));
  // Moved to the lower right, then the main window is made as small as it goes.
  ImGui::SetWindowPos(kWindowId, ImVec2(290, 170));
  ui.settle(frame);
  ImGui::GetIO().DisplaySize = ImVec2(1024, 640);
  ui.settle(frame);
  EXPECT_TRUE(inside(display(), window_rect()));
  expect_reachable("Đóng");
}

}  // namespace
}  // namespace omra
