// How the editors sit on a card, in headless frames: a list-choice row that shows a general's
// portrait stays inside its editor box and does not move when the portrait comes and goes, and
// the buttons of a card carry the card's dark text.

#include <gtest/gtest.h>

#include "settings/list_editors.h"
#include "settings/param_values.h"
#include "settings/pickers.h"
#include "settings/settings_widgets.h"
#include "tests/support/json_text.h"
#include "tests/ui_main/toolkit/headless_ui.h"

namespace omra {
namespace {

using test::j;

SettingsData portrait_data() {
  SettingsData d;
  d.portrait = [](const ImageKey&) { ImGui::Dummy(ImVec2(20, 20)); };
  return d;
}

TEST(ChoiceRow, AGeneralWithAPortraitKeepsTheRowInsideItsEditorBox) {
  test::HeadlessUi ui(false);
  const SettingsData data = portrait_data();
  const GeneralChoices generals = {{"Na Tra · cấp 3", 9, 2, 1}};
  const ChoiceOptions options = tuong1_options(generals);
  Json working = Json::object();
  float box_left = 0;
  ImRect combo;
  auto body = [&] {
    test::in_window("w", [&] {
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
    EXPECT_LE(combo.Max.x, box_left + settings_ui::kEditorWidth);
    EXPECT_FLOAT_EQ(combo.Min.x, box_left + 20 + ImGui::GetStyle().ItemSpacing.x);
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
