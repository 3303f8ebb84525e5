/*
 * Checks the settings body's helpers: phase switches under vars, the rows behind each section
 * card, the threshold value, and finding tasks by nhom.
 */
#include "settings/settings_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/json_text.h"

namespace omra {
namespace {

using test::j;

TEST(BodySwitches, ShownAndWritten) {
  // Without a stored value, the default decides. A stored value counts by its truth: null, 0.0 and
  // "" read as off, while -2 and a string read as on. A non-object vars uses the default.
  EXPECT_TRUE(switch_shown(j("{}"), "p5_thap_danh", true));
  EXPECT_FALSE(switch_shown(j("{}"), "p5_thap_danh", false));
  EXPECT_TRUE(switch_shown(j(R"({"vars":{"p5_thap_danh":"x"}})"), "p5_thap_danh", false));
  EXPECT_FALSE(switch_shown(j(R"({"vars":{"k":null}})"), "k", true));
  EXPECT_FALSE(switch_shown(j(R"({"vars":{"k":0.0}})"), "k", true));
  EXPECT_TRUE(switch_shown(j(R"({"vars":{"k":-2}})"), "k", false));
  EXPECT_FALSE(switch_shown(j(R"({"vars":{"k":""}})"), "k", true));
  EXPECT_TRUE(switch_shown(j(R"({"vars":[]})"), "k", true));

  Json w = j(R"({"vars":[]})");
  // Writing a switch replaces a non-object vars with an object.
  set_switch(w, "a", false);
  EXPECT_EQ(dump_json(w), R"({"vars":{"a":false}})");
  set_switch(w, "b", true);
  EXPECT_EQ(dump_json(w), R"({"vars":{"a":false,"b":true}})");
}

TEST(BodySwitches, EveryCardKeyIsAPhaseSwitch) {
  std::size_t keys = 0;
  for (const SectionCard& card : kSectionCards) {
    for (const std::string_view key : card.keys) {
      EXPECT_TRUE(phase_switch_row(key)) << key;
      ++keys;
    }
  }
  // kSectionCards holds 29 keys in all, and each has a phase switch row.
  EXPECT_EQ(keys, 29u);
  EXPECT_FALSE(phase_switch_row("qua_online"));
}

TEST(BodyThreshold, ShownAndStored) {
  EXPECT_EQ(threshold_shown(j(R"({"nguong_an_dan":65.7})")), 65.7);
  EXPECT_EQ(threshold_shown(j(R"({"nguong_an_dan":"70"})")), 70);
  EXPECT_EQ(threshold_shown(j(R"({"nguong_an_dan":40})")), 40);
  EXPECT_EQ(threshold_shown(j("{}")), 70);
  Json w = j("{}");
  set_threshold(w, 80.4);
  // 80.4 is stored as the integer 80, and NaN as 0.
  EXPECT_EQ(dump_json(w), R"({"nguong_an_dan":80})");
  set_threshold(w, std::nan(""));
  EXPECT_EQ(dump_json(w), R"({"nguong_an_dan":0})");
}

TEST(BodyTasks, FindByNhom) {
  const Json::array_t viec = j(R"([{"ma":"a","nhom":"dn"},{"ma":"b","nhom":"nc"},
                                   {"ma":"c","nhom":"dn"},{"ma":"d"},{"ma":"e","nhom":"dn "}])");
  const auto dn = find_by_nhom(viec, "dn");
  ASSERT_EQ(dn.size(), 2u);
  EXPECT_EQ(dn[0]["ma"], "a");
  EXPECT_EQ(dn[1]["ma"], "c");
  // Matching is exact, so "dn " is left out, and an entry without nhom matches the empty string.
  EXPECT_EQ(find_by_nhom(viec, "").size(), 1u);
}

}  // namespace
}  // namespace omra
