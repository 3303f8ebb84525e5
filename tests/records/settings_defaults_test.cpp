/*
 * Tests normalize_cfg against a small hand-made catalogue and defaults function, so expected
 * results stay short and fixed. Each config member is kept or reset by its own rule, "ts" is
 * rebuilt with one member per catalogue code, members outside the known set are dropped except
 * "tao_nv", and normalizing twice or after a dump and re-parse changes nothing. The last test uses
 * the built-in catalogue.
 */
#include "records/settings_defaults.h"

#include <gtest/gtest.h>

#include <string>

#include "data/game_data.h"

namespace omra {
namespace {

Json J(const char* text) {
  return Json::parse(text);
}

// A small catalogue: "a" has defaults, "b" none, "a" listed twice (the later entry wins, with the
// same defaults), and one entry without "ma".
const Json::array_t& catalogue() {
  // Built once and shared by every test; the entry with only "ten" adds the empty code, which is
  // why "ts" holds a "" member.
  static const Json::array_t c = J(R"([{"ma": "a"}, {"ma": "b"}, {"ma": "a"}, {"ten": "x"}])");
  return c;
}

Json defaults(const std::string& code) {
  // Only code "a" has defaults; every other code, including "", gets an empty object.
  if (code == "a") return J(R"({"n": 1})");
  return Json::object();
}

Json normalize(const Json& input) {
  return normalize_cfg(input, catalogue(), &defaults);
}

// The expected output for an empty input; "ts" has one member per distinct catalogue code, so the
// repeated "a" counts once.
const char* kAllDefaults = R"({
  "chon": {}, "nguong_an_dan": 70, "nha_cap": {}, "nha_dang": [], "p2_tech": [31, 32, 33, 34],
  "sell": "", "troops": "Trường Kích Binh:50", "ts": {"": {}, "a": {"n": 1}, "b": {}},
  "tuong_ds": [], "vars": {}, "xu": {}})";

TEST(NormalizeCfg, AnyNonObjectOrEmptyInputGivesAllDefaults) {
  // Every JSON kind other than a non-empty object is treated like an empty object.
  for (const char* input : {"{}", "null", "5", "[1, 2]", "\"x\"", "true"}) {
    SCOPED_TRACE(input);
    const Json out = normalize(J(input));
    // Same numbers in the same form as a re-read file holds them.
    EXPECT_TRUE(json_equal(out, J(kAllDefaults))) << out.dump();
    EXPECT_FALSE(out.contains("tao_nv"));
  }
}

TEST(NormalizeCfg, EachMemberKeptOrReplacedByItsRule) {
  struct Case {
    const char* member;
    const char* given;
    const char* expected;  // nullptr: the default
  };
  // The rules: "chon" must be an object, and "troops" and "sell" must be strings, or they reset,
  // so {"troops": 12} gives "Trường Kích Binh:50". The other members keep any value, null
  // included.
  const Case cases[] = {
      {"chon", R"({"a": true})", R"({"a": true})"},
      {"chon", "[1]", nullptr},
      {"chon", "null", nullptr},
      {"xu", "3", "3"},
      {"xu", "null", "null"},
      {"vars", "5", "5"},
      {"vars", R"({"p2_tu_dong": false})", R"({"p2_tu_dong": false})"},
      {"troops", "\"Kỵ Binh:10\"", "\"Kỵ Binh:10\""},
      {"troops", "12", nullptr},
      {"troops", "null", nullptr},
      {"sell", "\"gỗ,đá\"", "\"gỗ,đá\""},
      {"sell", "[\"gỗ\"]", nullptr},
      {"nguong_an_dan", "\"50\"", "\"50\""},
      {"nguong_an_dan", "null", "null"},
      {"nguong_an_dan", "-2.5", "-2.5"},
      {"tuong_ds", "{}", "{}"},
      {"p2_tech", "[]", "[]"},
      {"p2_tech", "\"x\"", "\"x\""},
      {"nha_cap", "[1]", "[1]"},
      {"nha_dang", "{}", "{}"},
  };
  const Json all = J(kAllDefaults);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.given);
    Json input = Json::object();
    input[c.member] = J(c.given);
    const Json out = normalize(input);
    const Json expected = c.expected ? J(c.expected) : all[c.member];
    EXPECT_TRUE(json_equal(out[c.member], expected)) << out[c.member].dump();
    // Nothing else moves.
    for (auto it = all.begin(); it != all.end(); ++it) {
      if (it.key() == c.member) continue;
      EXPECT_TRUE(json_equal(out[it.key()], it.value())) << it.key();
    }
  }
}

TEST(NormalizeCfg, TsIsRebuiltFromTheCatalogue) {
  struct Case {
    const char* ts;
    const char* expected;
  };
  const Case cases[] = {
      // Stored values are kept whatever their kind; unknown codes drop; missing ones default.
      {R"({"a": {"n": 9}, "zz": {"q": 1}})", R"({"": {}, "a": {"n": 9}, "b": {}})"},
      {R"({"b": null, "a": 4})", R"({"": {}, "a": 4, "b": null})"},
      {R"({"": [1]})", R"({"": [1], "a": {"n": 1}, "b": {}})"},
      {"[1]", R"({"": {}, "a": {"n": 1}, "b": {}})"},
      {"7", R"({"": {}, "a": {"n": 1}, "b": {}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ts);
    Json input = Json::object();
    input["ts"] = J(c.ts);
    EXPECT_TRUE(json_equal(normalize(input)["ts"], J(c.expected))) << normalize(input)["ts"];
  }
  // With an empty catalogue "ts" is empty even though defaults still knows "a".
  EXPECT_TRUE(json_equal(normalize_cfg(J("{}"), {}, &defaults)["ts"], Json::object()));
}

TEST(NormalizeCfg, DropsUnknownMembersAndKeepsTaoNv) {
  const Json input = J(R"({"loop_min": 3, "auto_on_open": true, "extra": 1,
      "tao_nv": {"ten": "Lý Long", "gioi_tinh": 1, "nghe": 2, "vung": 5}})");
  const Json out = normalize(input);
  EXPECT_FALSE(out.contains("loop_min"));
  EXPECT_FALSE(out.contains("auto_on_open"));
  EXPECT_FALSE(out.contains("extra"));
  EXPECT_TRUE(json_equal(out["tao_nv"], input["tao_nv"]));
  // The 11 default members plus the kept "tao_nv".
  EXPECT_EQ(out.size(), 12u);
  // "tao_nv" of any kind is kept as it is.
  EXPECT_TRUE(json_equal(normalize(J(R"({"tao_nv": null})"))["tao_nv"], Json()));
}

TEST(NormalizeCfg, IsIdempotentAndLeavesItsInputAlone) {
  const Json input =
      J(R"({"chon": {"a": 1}, "ts": {"a": {"n": 2}, "old": 1}, "vars": 3, "tao_nv": {}})");
  // A copy, so the check below shows that normalize did not change its argument.
  const Json before = input;
  const Json once = normalize(input);
  EXPECT_TRUE(json_equal(input, before));
  EXPECT_TRUE(json_equal(normalize(once), once));
  // Also through a save and a re-read.
  EXPECT_TRUE(json_equal(normalize(J(dump_json(once).c_str())), once));
}

TEST(NormalizeCfg, TheBuiltInCatalogueGivesEveryTaskItsDefaults) {
  const Json out = normalize_cfg(Json::object());
  // The built-in catalogue yields as many "ts" members as VIEC_LIST has entries.
  ASSERT_EQ(out["ts"].size(), VIEC_LIST().size());
  EXPECT_TRUE(json_equal(out["ts"]["luyen_linh"], default_params("luyen_linh")));
  EXPECT_TRUE(json_equal(out["ts"]["ty_vo"], default_params("ty_vo")));
}

}  // namespace
}  // namespace omra
