/*
 * Tests the helpers that turn the user's settings into the vars object the phase drivers get.
 * fold_name normalises troop names so they can be matched, troop_targets parses the troop text
 * into a map of troop id to count, and sell_tokens splits the sell text into a list. phase_vars
 * takes the switch values from cfg.vars, the technology list from top-level p2_tech, and builds
 * p2_muc_tieu_linh and p3_ban_tokens from the troops and sell texts.
 */
#include "engine/phase_vars.h"

#include <gtest/gtest.h>

#include "data/json.h"
#include "engine/name_fold.h"
#include "engine/switches.h"

namespace omra {
namespace {

// Runs of blanks, including tab and no-break space, collapse to one space and the ends are
// trimmed. Capitals are lowered, including precomposed Vietnamese letters with hats, horns, breves
// and tone marks.
TEST(FoldName, SpacesAndVietnameseCase) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  TRƯỜNG   KÍCH\tBINH ", "trường kích binh"},
      {"ĐAO THUẪN BINH", "đao thuẫn binh"},
      {"ÂM DƯƠNG KỴ", "âm dương kỵ"},
      {"Tiên\u00a0Tộc  Cung Tiễn Binh", "tiên tộc cung tiễn binh"},
      {"ƠỚỜỞỠỢ ĂẮẰẲẴẶ ĨŨ", "ơớờởỡợ ăắằẳẵặ ĩũ"},
      {"", ""},
      {" \t ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fold_name(c.in), c.out) << c.in;
  // Bytes that are not UTF-8 pass through rather than vanish.
  EXPECT_EQ(fold_name("A\xff B"), "a\xff b");
  // An overlong form is not a letter or a blank: "\xc1\x81" is not 'A', "\xc0\xa0" not ' '.
  EXPECT_EQ(fold_name("\xc1\x81\xc0\xa0"
                      "B"),
            "\xc1\x81\xc0\xa0"
            "b");
}

// Expected maps are keyed by troop id as text. An unknown name is dropped, and a non-numeric or
// overflowing count becomes 0. A later piece for the same troop replaces an earlier one. Text
// without a colon is all name, and the split is made at the last colon, so "Kỵ Binh:x" matches no
// troop. A leading + is accepted and negative counts are kept. A race-prefixed name maps to its
// own id.
TEST(TroopTargets, ParsesPieces) {
  const struct {
    const char* name;
    const char* text;
    Json expected;
  } cases[] = {
      {"case, spaces, bad count and unknown name",
       "trường KÍCH  binh : 80, Kỵ Binh: nhiều, Rồng: 5", Json{{"1000", 80}, {"1003", 0}}},
      {"later piece wins", "Kỵ Binh:1, kỵ binh:2", Json{{"1003", 2}}},
      {"no colon is all name with count 0", "Cấm Vệ Quân", Json{{"1063", 0}}},
      {"split at the last colon", "Kỵ Binh:x:7", Json::object()},
      {"signs and overflow", "Kỵ Binh:+5, Cung Tiễn Binh:-3, Đao Thuẫn Binh:99999999999999999999",
       Json{{"1001", 0}, {"1002", -3}, {"1003", 5}}},
      {"empty pieces", " , ,,", Json::object()},
      {"empty", "", Json::object()},
      {"race troops are not the base troop", "Yêu Tộc Kỵ Binh: 4", Json{{"1013", 4}}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(json_equal(troop_targets(c.text), c.expected))
        << c.name << ": " << dump_json(troop_targets(c.text));
}

// Splits at commas, trims each piece and drops the empty ones, so an empty text gives an empty
// list.
TEST(SellTokens, TrimsAndDropsBlanks) {
  EXPECT_EQ(sell_tokens(" Kiếm gỗ , ,Áo vải,  "), Json::array({"Kiếm gỗ", "Áo vải"}));
  EXPECT_EQ(sell_tokens(""), Json::array());
  EXPECT_EQ(sell_tokens("a,,b"), Json::array({"a", "b"}));
}

// An object, a null and an array as settings all give the same defaults, so phase_vars does not
// require an object.
TEST(PhaseVars, DefaultsForAnEmptySettingsObject) {
  for (const Json& cfg : {Json::object(), Json(nullptr), Json::array({1})}) {
    const Json vars = phase_vars(cfg);
    std::size_t switches = 0;
    for (const SwitchSection& s : kPhaSections) {
      for (const SwitchRow& row : s.rows) {
        ASSERT_TRUE(vars.contains(row.key)) << row.key;
        EXPECT_EQ(vars[std::string(row.key)], row.default_on) << row.key;
        ++switches;
      }
    }
    // The three extra keys are p2_tech, p2_muc_tieu_linh and p3_ban_tokens, checked below; any
    // other key would break this count.
    EXPECT_EQ(vars.size(), switches + 3);
    EXPECT_EQ(vars["p2_tech"], Json::array({31, 32, 33, 34}));
    EXPECT_EQ(vars["p2_muc_tieu_linh"], Json::object());
    EXPECT_EQ(vars["p3_ban_tokens"], Json::array());
  }
}

// Switch values become bools by truthiness: 0, null and {} give false, while "x" and [1] give
// true. A switch missing from vars, such as p2_chua_thuong, takes its default. p2_tech is copied
// as it is even when it is not a list.
TEST(PhaseVars, ReadsSettings) {
  const Json cfg{
      {"vars",
       {{"p2_tu_dong", 0},
        {"p3_mac_nhanh", "x"},
        {"p4_hanh_quan", Json::array({1})},
        {"p5_kvk", nullptr},
        {"p6_cho", Json::object()},
        {"qua_online", false},
        {"p9_other", true}}},
      {"p2_tech", "không phải danh sách"},
      {"troops", "Kỵ Binh: 12"},
      {"sell", "a, b"},
  };
  const Json vars = phase_vars(cfg);
  EXPECT_EQ(vars["p2_tu_dong"], false);
  EXPECT_EQ(vars["p3_mac_nhanh"], true);
  EXPECT_EQ(vars["p4_hanh_quan"], true);
  EXPECT_EQ(vars["p5_kvk"], false);
  EXPECT_EQ(vars["p6_cho"], false);
  EXPECT_EQ(vars["p2_chua_thuong"], true);
  // Only the table's keys reach the drivers.
  EXPECT_FALSE(vars.contains("qua_online"));
  EXPECT_FALSE(vars.contains("p9_other"));
  EXPECT_EQ(vars["p2_tech"], "không phải danh sách");
  EXPECT_EQ(vars["p2_muc_tieu_linh"], Json({{"1003", 12}}));
  EXPECT_EQ(vars["p3_ban_tokens"], Json::array({"a", "b"}));

  // A stored null technology list is kept as it is, not replaced by the default.
  EXPECT_TRUE(phase_vars(Json{{"p2_tech", nullptr}})["p2_tech"].is_null());
}

}  // namespace
}  // namespace omra
