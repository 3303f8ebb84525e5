// The team and building-list editors in headless frames: teams are added and cleared, buildings
// added, moved and removed, and the buttons of a card carry the card's dark text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "settings/list_editors.h"
#include "settings/settings_widgets.h"
#include "settings/task_card.h"
#include "tests/settings/settings_test_data.h"
#include "tests/toolkit/headless_ui.h"

namespace omra {
namespace {

using test::image_only_data;
using test::j;
using test::test_data;

// toiDa 2 gives two slots per team, and soDoiVip 2 caps the list at two teams. The first frame
// writes nothing, and the add button turns the absent value, read as one empty team, into two
// stored empty teams.
TEST(ListEditors, TeamsAddAndClear) {
  test::HeadlessUi ui(false);
  const SettingsData data = test_data();
  Json working = Json::object();
  const Json desc = j(R"({"k":"d","t":"doi","toiDa":2,"soDoiVip":2})");
  auto body = [&] {
    test::in_window("w", [&] {
      team_list_ui(working, "t", "d", desc, resolve_param(working, "t", "d", Json::object()), {},
                   data);
    });
  };
  ui.settle(body);
  EXPECT_FALSE(working.contains("ts"));
  ASSERT_TRUE(ui.click("+ Thêm đội", body));
  EXPECT_EQ(dump_json(working["ts"]["t"]["d"]), "[[],[]]");
  ui.settle(body);
  // With the limit of two reached, the add button is no longer drawn.
  EXPECT_TRUE(ui.items("+ Thêm đội").empty());
  working["ts"]["t"]["d"] = j("[[4,9],[7]]");
  ui.settle(body);
  // Clearing a team empties its slots but keeps its place, so the second team stays second.
  ASSERT_TRUE(ui.click("✖", body, 0, 0));
  EXPECT_EQ(dump_json(working["ts"]["t"]["d"]), "[[],[7]]");
}

TEST(ListEditors, BuildingsAddMoveRemove) {
  test::HeadlessUi ui(false);
  SettingsData data = test_data();
  Json working = j(R"({"nha_cap":{"1":5},"nha_dang":[1]})");
  // Holds the add picker's current choice per task key. building_list_ui fills it on the first
  // frame, here with 1, the first catalogue building.
  std::map<std::string, std::int64_t> add_choice;
  const Json desc = j(R"({"k":"x","t":"dsNha","ds":[[1,"Nhà chính"],[2,"Kho"]]})");
  auto body = [&] {
    test::in_window("w", [&] { building_list_ui(working, "t", desc, add_choice, data); });
  };
  ui.settle(body);
  EXPECT_EQ(add_choice.at("t"), 1);
  ASSERT_TRUE(ui.click("＋ Thêm", body));
  // New entries get a count of 30.
  EXPECT_EQ(dump_json(working["ts"]["t"]["dsNha"]), "[[1,30]]");
  // The kept choice now names a listed building: adding does nothing.
  ASSERT_TRUE(ui.click("＋ Thêm", body));
  EXPECT_EQ(dump_json(working["ts"]["t"]["dsNha"]), "[[1,30]]");
  add_choice["t"] = 2;
  ASSERT_TRUE(ui.click("＋ Thêm", body));
  EXPECT_EQ(dump_json(working["ts"]["t"]["dsNha"]), "[[1,30],[2,30]]");
  ui.settle(body);
  // Both catalogue buildings are listed, so no candidate is left and the add button is hidden.
  EXPECT_TRUE(ui.items("＋ Thêm").empty());
  // "↑" on the first entry does nothing; "↓" on it swaps.
  ASSERT_TRUE(ui.click("↑", body, 0, 0));
  EXPECT_EQ(dump_json(working["ts"]["t"]["dsNha"]), "[[1,30],[2,30]]");
  ASSERT_TRUE(ui.click("↓", body, 0, 0));
  EXPECT_EQ(dump_json(working["ts"]["t"]["dsNha"]), "[[2,30],[1,30]]");
  // The removal takes [1,30], which the swap put second.
  ASSERT_TRUE(ui.click("✖", body, 0, 1));
  EXPECT_EQ(dump_json(working["ts"]["t"]["dsNha"]), "[[2,30]]");
}

TEST(CardButtons, DrawTheirCaptionsInTheCardText) {
  test::HeadlessUi ui(false);
  const SettingsData data = image_only_data();
  Json working = Json::object();
  // No slots, so the row holds only the team label, "✖", "+ Thêm đội" and the note.
  const Json desc = j(R"({"k":"d","t":"doi","toiDa":0,"soDoiVip":2})");
  // Records the vertex colours of team_list_ui alone. Only vertices added after first are kept, so
  // the window's own frame does not count.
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
  // No vertex may use the toolkit's text colour, and some must use the card text colour.
  EXPECT_EQ(std::count(colours.begin(), colours.end(), default_text), 0)
      << "a caption in the toolkit's light text";
  EXPECT_GT(std::count(colours.begin(), colours.end(), settings_ui::kCardText), 0);
}

}  // namespace
}  // namespace omra
