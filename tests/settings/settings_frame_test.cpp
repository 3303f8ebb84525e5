// The section buttons and the footer of the settings window in headless frames: each button
// sets its own section or flag.

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_frame.h"
#include "tests/settings/settings_test_data.h"
#include "tests/toolkit/headless_ui.h"

namespace omra {
namespace {

using test::test_data;

TEST(SettingsSections, ButtonsSetTheSection) {
  test::HeadlessUi ui(false);
  const SettingsData data = test_data();
  std::string section = "hn";
  // Settle and click both redraw `body`, which writes the chosen code into `section` by reference,
  // so each click's effect can be read right after it.
  auto body = [&] { test::in_window("w", [&] { settings_sections_ui(data.groups, section); }); };
  ui.settle(body);
  // The "nt" group's button carries its fixed label, not the name "x" that the test data gives it.
  ASSERT_TRUE(ui.click("🏢 NC Mọi Thành", body));
  EXPECT_EQ(section, "nt");
  // The collection button is drawn even though no group in the data has the code thu_thap.
  ASSERT_TRUE(ui.click("🎒 Thu Thập", body));
  EXPECT_EQ(section, "thu_thap");
  ASSERT_TRUE(ui.click("☀ Hằng ngày", body));
  EXPECT_EQ(section, "hn");

  const Json::array_t none;
  auto empty = [&] { test::in_window("w", [&] { settings_sections_ui(none, section); }); };
  ui.settle(empty);
  // With no groups, only the collection button is left.
  EXPECT_EQ(ui.items("🎒 Thu Thập").size(), 1u);
  EXPECT_TRUE(ui.items("☀ Hằng ngày").empty());
}

TEST(SettingsButtons, EachSetsItsOwnFlag) {
  test::HeadlessUi ui(false);
  bool save = false, close = false;
  auto body = [&] { test::in_window("w", [&] { settings_buttons_ui(save, close); }); };
  ui.settle(body);
  ASSERT_TRUE(ui.click("💾 Lưu cài đặt", body));
  EXPECT_TRUE(save);
  EXPECT_FALSE(close);
  // Resetting `save` shows that the second click leaves it alone.
  save = false;
  ASSERT_TRUE(ui.click("Đóng", body));
  EXPECT_FALSE(save);
  EXPECT_TRUE(close);
}

}  // namespace
}  // namespace omra
