/*
 * Checks the pure helpers behind task cards: writing and resolving a task's parameters under "ts",
 * reading and writing header switches, turning number and text inputs into stored JSON and back,
 * and building each row type's option list. Every case parses its input with j and mostly compares
 * dump_json output, so key order and number form are part of what is checked.
 */
#include "settings/task_card.h"
#include "tests/support/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace omra {
namespace {

using test::j;

// Whatever "ts" or "ts"."t" held before, it ends up as an object. Only the written key changes, so
// siblings such as "u" and "m" survive, while a string at "t" is replaced whole.
TEST(SetTsValue, MakesTheContainersObjects) {
  struct Case {
    const char* working;
    const char* after;
  };
  const Case cases[] = {
      {"{}", R"({"ts":{"t":{"k":1}}})"},
      {R"({"ts":null})", R"({"ts":{"t":{"k":1}}})"},
      {R"({"ts":[1]})", R"({"ts":{"t":{"k":1}}})"},
      {R"({"ts":{"t":"x","u":{"a":2}}})", R"({"ts":{"t":{"k":1},"u":{"a":2}}})"},
      {R"({"ts":{"t":{"k":"old","m":3}}})", R"({"ts":{"t":{"k":1,"m":3}}})"},
  };
  for (const Case& c : cases) {
    Json w = j(c.working);
    set_ts_value(w, "t", "k", 1);
    EXPECT_EQ(dump_json(w), c.after) << c.working;
  }
}

// An explicit null in the working document beats the default, as the second case shows. A missing
// key or a non-object task entry falls through to defaults, and a key found in neither gives null.
TEST(ResolveParam, WorkingThenDefaultsThenNull) {
  const Json defaults = j(R"({"k":5,"d":6})");
  EXPECT_EQ(resolve_param(j(R"({"ts":{"t":{"k":1}}})"), "t", "k", defaults), 1);
  EXPECT_TRUE(resolve_param(j(R"({"ts":{"t":{"k":null}}})"), "t", "k", defaults).is_null());
  EXPECT_EQ(resolve_param(j(R"({"ts":{"t":{}}})"), "t", "d", defaults), 6);
  EXPECT_EQ(resolve_param(j(R"({"ts":{"t":7}})"), "t", "k", defaults), 5);
  EXPECT_TRUE(resolve_param(j("{}"), "t", "zz", defaults).is_null());
}

// A switch is on for true and any nonzero number; "0.0" counts as on but the integer 0 as off, and
// strings, null and arrays are off. Writing a switch turns a non-object section into an object and
// keeps its other keys.
TEST(HeaderSwitch, FlagRuleAndReplacement) {
  struct Case {
    const char* chon;
    bool on;
  };
  const Case cases[] = {{"true", true}, {"false", false}, {"0.0", true},   {"0", false},
                        {"2", true},    {"\"1\"", false}, {"null", false}, {"[1]", false}};
  for (const Case& c : cases) {
    const Json w = j((std::string(R"({"chon":{"t":)") + c.chon + "}}").c_str());
    EXPECT_EQ(header_switch_on(w, "chon", "t"), c.on) << c.chon;
  }
  Json w = j(R"({"chon":["t"],"xu":{"a":true}})");
  set_header_switch(w, "chon", "t", true);
  set_header_switch(w, "xu", "t", false);
  EXPECT_EQ(dump_json(w), R"({"chon":{"t":true},"xu":{"a":true,"t":false}})");
}

// Numbers pass through unchanged. A string counts only when all of it parses, with sign and
// exponent allowed, so "1 " and "" give 0, as do non-number types.
TEST(SoValue, ShownRangeAndStored) {
  struct Case {
    const char* value;
    double shown;
  };
  const Case cases[] = {{"3", 3},           {"2.5", 2.5},   {"\"12.5\"", 12.5}, {"\"+4\"", 4},
                        {"\"-1e2\"", -100}, {"\"abc\"", 0}, {"\"\"", 0},        {"\"1 \"", 0},
                        {"true", 0},        {"null", 0},    {"[1]", 0}};
  for (const Case& c : cases) EXPECT_EQ(so_shown_value(j(c.value)), c.shown) << c.value;

  const SoRange d = so_range(j("{}"));
  EXPECT_EQ(d.min, 0);
  EXPECT_EQ(d.max, 999999);
  EXPECT_EQ(d.step, 1);
  // A non-number max such as "9" keeps the 999999 default rather than being parsed.
  const SoRange r = so_range(j(R"({"min":-5,"max":"9","buoc":0.5})"));
  EXPECT_EQ(r.min, -5);
  EXPECT_EQ(r.max, 999999);
  EXPECT_EQ(r.step, 0.5);

  // Finite values are stored as floats, while NaN and infinity become null.
  EXPECT_TRUE(so_stored_value(4.0).is_number_float());
  EXPECT_TRUE(so_stored_value(std::nan("")).is_null());
  EXPECT_TRUE(so_stored_value(std::numeric_limits<double>::infinity()).is_null());
}

// A string starts as its own text; any other value starts as its JSON dump.
TEST(TextValue, InitialTextAndStoredValue) {
  EXPECT_EQ(text_initial(j("\"abc\"")), "abc");
  EXPECT_EQ(text_initial(j("null")), "null");
  EXPECT_EQ(text_initial(j("12")), "12");
  EXPECT_EQ(text_initial(j(R"({"a":[1]})")), R"({"a":[1]})");

  struct Case {
    const char* typed;
    const char* stored;
  };
  // Only a whole signed integer that fits in int64 is stored as a number, normalised (007 to 7, -0
  // to 0). One past the int64 maximum, decimals, bare signs and stray characters stay strings.
  const Case cases[] = {
      {"007", "7"},
      {"-0", "0"},
      {"+12", "12"},
      {"+", "\"+\""},
      {"-", "\"-\""},
      {"", "\"\""},
      {"1.5", "\"1.5\""},
      {" 1", "\" 1\""},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "\"9223372036854775808\""},
      {"12a", "\"12a\""},
  };
  for (const Case& c : cases) {
    const Json v = text_stored_value(c.typed);
    EXPECT_EQ(dump_json(v), c.stored) << c.typed;
    if (v.is_number()) {
      EXPECT_TRUE(v.is_number_integer());
    }
  }
}

TEST(RowTypes, RowsAndBlocks) {
  for (const char* t : {"bat", "so", "chon", "phap", "diem", "text", "tuong1"})
    EXPECT_TRUE(is_row_type(t)) << t;
  for (const char* t : {"tuong", "doi", "dsNha", "xyz", ""}) EXPECT_FALSE(is_row_type(t)) << t;
}

// Flattens options to "label=value;", adding "@gioi/icon" when an image is present, so one string
// comparison checks a whole list.
std::string describe(const ChoiceOptions& options) {
  std::string out;
  for (const ChoiceOption& o : options) {
    out += o.label + "=" + dump_json(o.value);
    if (o.image) out += "@" + std::to_string(o.image->gioi) + "/" + std::to_string(o.image->icon);
    out += ";";
  }
  return out;
}

// chon entries are [value, label]: a non-string label is dumped, a missing label is empty, and a
// missing value or non-array entry gives null. A non-array "ds" gives no options.
TEST(OptionLists, ByType) {
  EXPECT_EQ(describe(chon_options(j(R"({"ds":[[1,"Một"],["a",2],[true],[null,{}],[],5]})"))),
            "Một=1;2=\"a\";=true;=null;=null;=null;");
  EXPECT_EQ(describe(chon_options(j(R"({"ds":{"a":1}})"))), "");
  EXPECT_EQ(describe(phap_options()), "Tự chọn mạnh nhất=-1;Không dùng=0;");
  // A diem option's value is its id. Missing fields count as 0, the string "4" reads as 4, and a
  // non-object entry still yields an option.
  EXPECT_EQ(describe(diem_options(j(R"([{"id":7,"ten":"Núi","x":3,"y":"4","cleared":1,"tong":9},
                                       {"ten":"Không id"}, 5])"))),
            "Núi (3,4) · đã leo 1/9=7;Không id (0,0) · đã leo 0/0=0; (0,0) · đã leo 0/0=0;");
  EXPECT_EQ(describe(diem_options(j("{}"))), "");
  const GeneralChoices generals = {{"A · cấp 3", 11, 0, 2}, {"B · cấp 1", 12, 5, 1}};
  // The tuong1 list puts the -1 strongest choice before the generals, which follow in the given
  // order.
  EXPECT_EQ(describe(tuong1_options(generals)),
            "Tự chọn mạnh nhất=-1;A · cấp 3=11@2/1;B · cấp 1=12@1/5;");
  EXPECT_EQ(describe(options_for_type("doi", j("{}"), j("[]"), generals)), "");
}

}  // namespace
}  // namespace omra

namespace omra {
namespace {

// What an editor writes must still match after a save and a reload, where every non-negative
// integer comes back in the unsigned form.
TEST(StoredNumbers, MatchTheirReloadedForm) {
  // reload dumps and reparses a value, giving the form that a save and reload would produce.
  auto reload = [](const Json& v) { return *parse_json(dump_json(v)); };
  for (const ChoiceOption& o : phap_options())
    EXPECT_TRUE(json_equal(o.value, reload(o.value))) << o.label;
  const GeneralChoices generals = {{"A", 11, 0, 2}};
  for (const ChoiceOption& o : tuong1_options(generals))
    EXPECT_TRUE(json_equal(o.value, reload(o.value))) << o.label;
  for (const char* typed : {"7", "-7", "0"}) {
    const Json v = text_stored_value(typed);
    EXPECT_TRUE(json_equal(v, reload(v))) << typed;
  }
}

}  // namespace
}  // namespace omra
