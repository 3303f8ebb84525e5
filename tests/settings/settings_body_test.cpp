// The settings body in headless frames: each section shows its cards, and clicks and typing
// change the working copy as the cards promise.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "settings/settings_body.h"
#include "tests/settings/settings_test_data.h"
#include "tests/toolkit/headless_ui.h"
#include "tests/ui_main/ui_test_support.h"

namespace omra {
namespace {

using test::test_data;

// Each test draws the settings body in window w from app->editor and a working JSON copy, and body
// wraps draw for the HeadlessUi calls. Members are built in declared order, so ui exists before
// app and data.
struct BodyFixture : ::testing::Test {
  void draw() {
    test::in_window("w", [&] { settings_body_ui(app->editor, working, {}, nullptr, data); });
  }
  std::function<void()> body = [this] { draw(); };
  test::HeadlessUi ui{false};
  std::unique_ptr<AppState> app = test::app_with({{"ana", "s1"}});
  Json working = Json::object();
  SettingsData data = test_data();
};

// The thu_thap section shows no task choice row. Its qua_online switch starts on, so one click
// stores false.
TEST_F(BodyFixture, CollectSectionShowsOnlyThePha1Card) {
  app->editor.settings_section = "thu_thap";
  ui.settle(body);
  EXPECT_TRUE(ui.items("Không hiện##chon").empty());
  ASSERT_TRUE(ui.click("Quà online (nhận theo mốc giờ)##qua_online", body));
  EXPECT_EQ(dump_json(working), R"({"vars":{"qua_online":false}})");
}

TEST_F(BodyFixture, SectionShowsTasksThenSwitchCardsAndTheSellRow) {
  app->editor.settings_section = "dn";
  ui.settle(body);
  // Section dn shows one task row and one Phụ switch from the test data.
  EXPECT_EQ(ui.items("Việc 1##chon").size(), 1u);
  EXPECT_EQ(ui.items("Phụ##xu").size(), 1u);
  // Both cards of the section: six and five switches.
  for (const SectionCard& card : kSectionCards) {
    for (const std::string_view key : card.keys) {
      // Each label is the row caption plus ## and the key, so every switch has its own id.
      const std::string label =
          std::string(phase_switch_row(key)->caption) + "##" + std::string(key);
      EXPECT_EQ(ui.items(label).size(), card.section == "dn" ? 1u : 0u) << key;
    }
  }
  ASSERT_TRUE(ui.click("Việc 1##chon", body));
  ASSERT_TRUE(ui.click("Phụ##xu", body));
  // Both rows belong to task t1 and store true under chon and xu.
  EXPECT_EQ(dump_json(working["chon"]), R"({"t1":true})");
  EXPECT_EQ(dump_json(working["xu"]), R"({"t1":true})");

  const std::string mac = std::string(phase_switch_row("p3_mac_nhanh")->caption) + "##p3_mac_nhanh";
  ASSERT_TRUE(ui.click(mac, body));
  EXPECT_EQ(working["vars"]["p3_mac_nhanh"], true);

  ASSERT_TRUE(ui.click("##sell", body));
  ui.type("Đá,12", body);
  // The sell text goes both into the working copy and into the editor's buffer.
  EXPECT_EQ(working["sell"], "Đá,12");
  EXPECT_EQ(app->editor.sell_text, "Đá,12");
}

TEST_F(BodyFixture, TextParameterStoresIntegersOrText) {
  app->editor.settings_section = "dn";
  ui.settle(body);
  // The buffer starts from the default "5".
  EXPECT_EQ(app->editor.edit_texts.at("t1.n"), "5");
  ASSERT_TRUE(ui.click("##text", body));
  // Backspace removes the 5, so the typed 007 stands alone. It is stored as the integer 7, but
  // 007x is kept as text.
  ui.key(ImGuiKey_Backspace, body);
  ui.type("007", body);
  EXPECT_EQ(dump_json(working["ts"]["t1"]["n"]), "7");
  ui.type("x", body);
  EXPECT_EQ(working["ts"]["t1"]["n"], "007x");
  ASSERT_TRUE(ui.click("##bat", body));
  EXPECT_EQ(working["ts"]["t1"]["b"], true);
}

TEST_F(BodyFixture, ResearchCardWritesDisplayOrder) {
  app->editor.settings_section = "ng";
  ui.settle(body);
  EXPECT_FALSE(working.contains("p2_tech"));
  // With nothing stored, ticking 35 writes the default 31 to 34 plus 35. Unticking 31 then leaves
  // the rest.
  ASSERT_TRUE(ui.click("Điểm Kim thuật##tech35", body));
  EXPECT_EQ(dump_json(working["p2_tech"]), "[31,32,33,34,35]");
  ASSERT_TRUE(ui.click("Canh Vân thuật##tech31", body));
  EXPECT_EQ(dump_json(working["p2_tech"]), "[32,33,34,35]");
}

TEST_F(BodyFixture, TroopsRowInTrainingSection) {
  app->editor.settings_section = "ll";
  ui.settle(body);
  // In section ll, the troops text is stored verbatim in working.
  ASSERT_TRUE(ui.click("##troops", body));
  ui.type("Cung:5", body);
  EXPECT_EQ(working["troops"], "Cung:5");
}

}  // namespace
}  // namespace omra
