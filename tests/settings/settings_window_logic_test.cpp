/*
 * Tests the pure helpers behind the settings window. They cover which generals the picker offers
 * and whether the working copy counts as edited. They also cover what a save writes when the game
 * refreshed the stored settings while the window was open. Each case feeds JSON text and compares
 * labels or whole documents.
 */
#include "settings/settings_window.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/json_text.h"

namespace omra {
namespace {

using test::j;

TEST(SettingsState, GeneralChoicesSource) {
  const Json builtin = j(R"([{"gi":1,"ten":"Na Tra","cap":9,"icon":3,"gioi":2}])");
  const Json player = j(R"({"generals":[{"gi":7,"name":"Khương","level":4,"icon":0,"gender":2},
                                        {"gi":"8","name":"B","level":"x"}]})");
  const Json empty_player = j(R"({"generals":[]})");

  auto labels = [](const GeneralChoices& g) {
    std::string out;
    for (const auto& c : g)
      out += c.label + "/" + std::to_string(c.gi) + "/" + std::to_string(c.icon) + "/" +
             std::to_string(c.gioi) + ";";
    return out;
  };
  // With an empty tuong_ds and no player data, or player data with no generals, the built-in list
  // is used.
  EXPECT_EQ(labels(general_choices(j(R"({"tuong_ds":[]})"), nullptr, builtin)),
            "Na Tra · cấp 9/1/3/2;");
  EXPECT_EQ(labels(general_choices(j(R"({"tuong_ds":[]})"), &empty_player, builtin)),
            "Na Tra · cấp 9/1/3/2;");
  // With tuong_ds missing, the player's generals are used. Level 4 is shown as cấp 5. The string
  // "8" reads as gi 8, and level "x" as cấp 1 with gioi 1.
  EXPECT_EQ(labels(general_choices(j("{}"), &player, builtin)),
            "Khương · cấp 5/7/0/2;B · cấp 1/8/0/1;");
  // A non-empty tuong_ds wins over the player's list, and its missing icon and gioi read as 0 and
  // 1.
  EXPECT_EQ(
      labels(general_choices(j(R"({"tuong_ds":[{"gi":3,"ten":"Tự","cap":2}]})"), &player, builtin)),
      "Tự · cấp 2/3/0/1;");
  // An explicit gioi of 0 is kept, and a gender key inside tuong_ds does not change it.
  EXPECT_EQ(labels(general_choices(j(R"({"tuong_ds":[{"gi":3,"ten":"T","gioi":0,"gender":2}]})"),
                                   nullptr, builtin)),
            "T · cấp 0/3/0/0;");
  // With no source at all, the list is empty.
  EXPECT_TRUE(general_choices(j("{}"), nullptr, j("[]")).empty());
}

TEST(SettingsState, EditsIgnoreWhatTheRefreshWrites) {
  const Json saved = j(R"({"chon":{"a":true},"tuong_ds":[1],"nha_cap":{"1":2},"nha_dang":[]})");
  // The members the refresh writes (tuong_ds, nha_cap, nha_dang) are left out of the comparison,
  // whether they are missing or different.
  EXPECT_FALSE(settings_edited(j(R"({"chon":{"a":true}})"), saved));
  EXPECT_FALSE(settings_edited(j(R"({"chon":{"a":true},"tuong_ds":[2],"nha_dang":[5]})"), saved));
  EXPECT_TRUE(settings_edited(j(R"({"chon":{"a":false}})"), saved));
  // An added member counts as an edit even when it is an empty object.
  EXPECT_TRUE(settings_edited(j(R"({"chon":{"a":true},"vars":{}})"), saved));
  // Numbers compare by kind as well as value.
  EXPECT_TRUE(settings_edited(j(R"({"n":1.0})"), j(R"({"n":1})")));
}

TEST(SettingsState, ASaveKeepsTheGamesListsUnlessTheEditorChangedThem) {
  // Loaded with one general and level 1; the refresh stored two generals and level 4 since.
  const char* loaded =
      R"({"chon":{"a":true},"tuong_ds":[{"gi":1}],"nha_cap":{"13":1},"nha_dang":[]})";
  const char* stored =
      R"({"chon":{"a":true},"tuong_ds":[{"gi":1},{"gi":2}],"nha_cap":{"13":4},"nha_dang":[13]})";
  struct Case {
    const char* working;
    const char* stored;
    const char* expected;
  };
  // Each case gives the working copy and the stored settings. The result takes each list member
  // from stored unless the working copy's member differs from the loaded one.
  const Case cases[] = {
      // No edit: the game's lists, the window's other members.
      {R"({"chon":{"a":false},"tuong_ds":[{"gi":1}],"nha_cap":{"13":1},"nha_dang":[]})", stored,
       R"({"chon":{"a":false},"tuong_ds":[{"gi":1},{"gi":2}],"nha_cap":{"13":4},"nha_dang":[13]})"},
      // Each member the editor changed is its own.
      {R"({"chon":{"a":true},"tuong_ds":[{"gi":9}],"nha_cap":{"13":1},"nha_dang":[]})", stored,
       R"({"chon":{"a":true},"tuong_ds":[{"gi":9}],"nha_cap":{"13":4},"nha_dang":[13]})"},
      {R"({"chon":{"a":true},"tuong_ds":[{"gi":1}],"nha_cap":{"13":2},"nha_dang":[]})", stored,
       R"({"chon":{"a":true},"tuong_ds":[{"gi":1},{"gi":2}],"nha_cap":{"13":2},"nha_dang":[13]})"},
      {R"({"chon":{"a":true},"tuong_ds":[{"gi":1}],"nha_cap":{"13":1},"nha_dang":[7]})", stored,
       R"({"chon":{"a":true},"tuong_ds":[{"gi":1},{"gi":2}],"nha_cap":{"13":4},"nha_dang":[7]})"},
      // Removing a member is an edit; 1.0 in place of 1 is one too.
      {R"({"chon":{"a":true},"nha_cap":{"13":1.0},"nha_dang":[]})", stored,
       R"({"chon":{"a":true},"nha_cap":{"13":1.0},"nha_dang":[13]})"},
      // A member the stored settings lack is not brought back from the window's copy.
      {R"({"chon":{"a":true},"tuong_ds":[{"gi":1}],"nha_cap":{"13":1},"nha_dang":[]})",
       R"({"chon":{"a":true},"nha_cap":{"13":4}})", R"({"chon":{"a":true},"nha_cap":{"13":4}})"},
      // Nothing refreshed meanwhile: the save is the working copy.
      {R"({"chon":{},"tuong_ds":[{"gi":1}],"nha_cap":{"13":1},"nha_dang":[]})", loaded,
       R"({"chon":{},"tuong_ds":[{"gi":1}],"nha_cap":{"13":1},"nha_dang":[]})"},
  };
  for (const Case& c : cases) {
    // The loaded copy is the same for every case; only the working and stored copies change.
    const Json saved = settings_to_save(j(c.working), j(loaded), j(c.stored));
    EXPECT_TRUE(json_equal(saved, j(c.expected))) << c.working << " gave " << dump_json(saved);
  }
}

}  // namespace
}  // namespace omra
