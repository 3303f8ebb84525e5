// The two pickers and the general slots in headless frames: a choice is stored, a slot is
// picked and cleared, a list-choice row lines up with the other editors of a card and holds a
// general's portrait inside its box, and a long chosen name is cut and shows whole on hover.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/pickers.h"
#include "settings/settings_widgets.h"
#include "settings/task_card.h"
#include "tests/settings/settings_test_data.h"
#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"

namespace omra {
namespace {

using test::image_only_data;
using test::j;
using test::test_data;

TEST(ChoicePicker, OpenAndChoose) {
  test::HeadlessUi ui(false);
  const SettingsData data = test_data();
  Json working = Json::object();
  const ChoiceOptions options = phap_options();
  ImVec2 centre;
  auto body = [&] {
    test::in_window("w", [&] {
      choice_param_ui(options, resolve_param(working, "t", "p", Json::object()), working, "t", "p",
                      data);
      const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
      centre = ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2);
    });
  };
  ui.settle(body);
  const ImVec2 combo = centre;
  ui.click_at(combo, body);
  ui.settle(body);  // a new popup is hidden for its first frame while it sizes itself
  ASSERT_TRUE(ui.click("Không dùng", body));
  EXPECT_EQ(dump_json(working), R"({"ts":{"t":{"p":0}}})");
  EXPECT_TRUE(working["ts"]["t"]["p"].is_number_unsigned());
}

TEST(GeneralSlots, PickAndClear) {
  test::HeadlessUi ui(false);
  const SettingsData data = test_data();
  const GeneralChoices generals = {{"Na Tra · cấp 3", 9, 2, 1}, {"Dương · cấp 1", 4, 1, 2}};
  Json working = j(R"({"ts":{"t":{"g":[9]}}})");
  const Json desc = j(R"({"k":"g","t":"tuong","toiDa":2})");
  std::vector<ImVec2> combos;
  auto body = [&] {
    combos.clear();
    test::in_window("w", [&] {
      general_slots_ui(desc, resolve_param(working, "t", "g", Json::object()), working, "t", "g",
                       generals, data);
      const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
      combos.push_back(ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2));
    });
  };
  ui.settle(body);
  // The last drawn picker is the second, empty slot.
  const ImVec2 second = combos.back();
  ui.click_at(second, body);
  ui.settle(body);
  ASSERT_TRUE(ui.click("Dương · cấp 1", body));
  EXPECT_EQ(dump_json(working["ts"]["t"]["g"]), "[9,4]");
  ui.settle(body);
  ui.click_at(second, body);
  ui.settle(body);
  ASSERT_TRUE(ui.click("— trống —", body));
  EXPECT_EQ(dump_json(working["ts"]["t"]["g"]), "[9]");
}

// "Tướng dẫn đầu" and its like: the box starts where the card's other editors start, whether
// the shown option has a portrait or not, and the portrait is drawn inside it.
TEST(ChoiceRow, LinesUpWithTheOtherEditorsAndHoldsThePortrait) {
  test::HeadlessUi ui;  // the body font: its boxes are as high as a portrait
  SettingsData data;
  std::optional<ImRect> image;
  data.image = [&](const ImageKey&) {
    ImGui::Dummy(ImVec2(20, 20));
    image = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  };
  const GeneralChoices generals = {{"Na Tra · cấp 3", 9, 2, 1}};
  const ChoiceOptions options = tuong1_options(generals);
  Json working = Json::object();
  float box_left = 0;
  ImRect combo;
  auto body = [&] {
    test::in_window("w", [&] {
      image.reset();
      box_left = ImGui::GetCursorScreenPos().x;
      settings_ui::editor_box(settings_ui::kEditorWidth, [&] {
        choice_param_ui(options, resolve_param(working, "t", "p", Json::object()), working, "t",
                        "p", data);
        combo = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
      });
      ImGui::NewLine();
    });
  };
  // "Tự chọn mạnh nhất" has no portrait, the general has one.
  for (const char* value : {"-1", "9"}) {
    SCOPED_TRACE(value);
    working = j(R"({"ts":{"t":{}}})");
    working["ts"]["t"]["p"] = j(value);
    ui.settle(body);
    EXPECT_FLOAT_EQ(combo.Min.x, box_left);
    EXPECT_LE(combo.Max.x, box_left + settings_ui::kEditorWidth);
    EXPECT_EQ(image.has_value(), std::string_view(value) == "9");
    if (image) {
      EXPECT_TRUE(combo.Contains(*image));
    }
  }
}

// A chosen general whose name is longer than its picker: the box's text ends with "…" inside
// the box, and hovering the box shows the whole name.
TEST(Pickers, ALongChosenNameEndsWithAnEllipsisAndShowsWholeOnHover) {
  test::HeadlessUi ui;
  const test::GlyphReader reader(*ImGui::GetIO().Fonts);
  const std::string name = "Thái Thượng Lão Quân Đại Thiên Tôn · cấp 99";
  const GeneralChoices generals = {{name, 9, 2, 1}};
  const SettingsData data = image_only_data();
  Json working = j(R"({"ts":{"t":{"p":9}}})");
  std::int64_t slot = 9;
  ImRect combo;
  for (const bool general_picker : {false, true}) {
    SCOPED_TRACE(general_picker ? "general picker" : "choice picker");
    auto body = [&] {
      test::in_window("w", [&] {
        if (general_picker) {
          id_combo("g", generals, slot, data);
        } else {
          choice_param_ui(tuong1_options(generals), resolve_param(working, "t", "p", Json()),
                          working, "t", "p", data);
        }
        combo = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
      });
    };
    ui.move_mouse(ImVec2(-100, -100));
    ui.settle(body);
    const test::Painting p =
        test::find_painting(reader.glyphs(*ImGui::FindWindowByName("w")->DrawList), name);
    ASSERT_TRUE(p.found());
    EXPECT_TRUE(p.cut);
    EXPECT_LE(p.rect.Max.x, combo.Max.x - ImGui::GetFrameHeight());  // left of the arrow
    ui.move_mouse(p.rect.GetCenter());
    ui.settle(body);
    ASSERT_NE(test::shown_tooltip(), nullptr);
    EXPECT_TRUE(reader.tooltip() == test::GlyphReader::shown(name));
  }
}

}  // namespace
}  // namespace omra
