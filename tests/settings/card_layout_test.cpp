// How the editors sit on a card, in headless frames: a list-choice row lines up with the other
// editors and holds a general's portrait inside its box, and the buttons of a card carry the
// card's dark text.

#include <gtest/gtest.h>

#include <optional>

#include "settings/list_editors.h"
#include "settings/param_values.h"
#include "settings/pickers.h"
#include "settings/settings_widgets.h"
#include "tests/support/json_text.h"
#include "tests/ui_main/toolkit/drawn_glyphs.h"
#include "tests/ui_main/toolkit/headless_ui.h"

namespace omra {
namespace {

using test::j;

SettingsData portrait_data() {
  SettingsData d;
  d.portrait = [](const ImageKey&) { ImGui::Dummy(ImVec2(20, 20)); };
  return d;
}

// "Tướng dẫn đầu" and its like: the box starts where the card's other editors start, whether
// the shown option has a portrait or not, and the portrait is drawn inside it.
TEST(ChoiceRow, LinesUpWithTheOtherEditorsAndHoldsThePortrait) {
  test::HeadlessUi ui;  // the body font: its boxes are as high as a portrait
  SettingsData data;
  std::optional<ImRect> portrait;
  data.portrait = [&](const ImageKey&) {
    ImGui::Dummy(ImVec2(20, 20));
    portrait = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  };
  const GeneralChoices generals = {{"Na Tra · cấp 3", 9, 2, 1}};
  const ChoiceOptions options = tuong1_options(generals);
  Json working = Json::object();
  float box_left = 0;
  ImRect combo;
  auto body = [&] {
    test::in_window("w", [&] {
      portrait.reset();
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
    EXPECT_EQ(portrait.has_value(), std::string_view(value) == "9");
    if (portrait) {
      EXPECT_TRUE(combo.Contains(*portrait));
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
  const SettingsData data = portrait_data();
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
    ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    ASSERT_TRUE(tip != nullptr && tip->Active);
    EXPECT_TRUE(reader.read(*tip->DrawList) == test::GlyphReader::shown(name));
  }
}

TEST(CardButtons, DrawTheirCaptionsInTheCardText) {
  test::HeadlessUi ui(false);
  const SettingsData data = portrait_data();
  Json working = Json::object();
  // No slots, so the row holds only the team label, "✖", "+ Thêm đội" and the note.
  const Json desc = j(R"({"k":"d","t":"doi","toiDa":0,"soDoiVip":2})");
  std::vector<ImU32> colours;
  auto body = [&] {
    test::in_window("w", [&] {
      ImDrawList* dl = ImGui::GetWindowDrawList();
      const int first = dl->VtxBuffer.Size;
      team_list_ui(working, "t", "d", desc, resolve_param(working, "t", "d", Json::object()), {},
                   data);
      colours.clear();
      for (int i = first; i < dl->VtxBuffer.Size; ++i) colours.push_back(dl->VtxBuffer[i].col);
    });
  };
  ui.settle(body);
  ASSERT_FALSE(ui.items("+ Thêm đội").empty());
  const ImU32 default_text = ImGui::GetColorU32(ImGuiCol_Text);
  EXPECT_EQ(std::count(colours.begin(), colours.end(), default_text), 0)
      << "a caption in the toolkit's light text";
  EXPECT_GT(std::count(colours.begin(), colours.end(), settings_ui::kCardText), 0);
}

}  // namespace
}  // namespace omra
