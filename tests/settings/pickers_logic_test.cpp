/*
 * Checks the pure helpers behind the pickers and general slots: reading stored slot ids, sizing
 * and trimming slot lists, and choosing the text and portrait shown for a value.
 */
#include "settings/pickers.h"

#include "settings/task_card.h"
#include "tests/support/json_text.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

using test::j;

TEST(Slots, IdOfAStoredElement) {
  struct Case {
    const char* element;
    std::int64_t id;
  };
  // Integers pass and values beyond std::int64_t clamp to INT64_MAX. Fractions are cut toward
  // zero, and anything that is not a number gives -1.
  const Case cases[] = {{"4", 4},      {"-3", -3},   {"18446744073709551615", INT64_MAX},
                        {"2.9", 2},    {"-2.9", -2}, {"1e30", INT64_MAX},
                        {"\"5\"", -1}, {"null", -1}, {"[1]", -1}};
  for (const Case& c : cases) EXPECT_EQ(slot_id(j(c.element)), c.id) << c.element;
}

TEST(Slots, CountListAndStoredForm) {
  // toiDa counts only as a non-negative integer, zero included; otherwise there are five slots.
  EXPECT_EQ(slots_per_entry(j("{}")), 5);
  EXPECT_EQ(slots_per_entry(j(R"({"toiDa":2})")), 2);
  EXPECT_EQ(slots_per_entry(j(R"({"toiDa":0})")), 0);
  EXPECT_EQ(slots_per_entry(j(R"({"toiDa":-1})")), 5);
  EXPECT_EQ(slots_per_entry(j(R"({"toiDa":2.0})")), 5);
  EXPECT_EQ(slots_per_entry(j(R"({"toiDa":"3"})")), 5);

  EXPECT_EQ(slots_from_value(j("[7,8,9]"), 2), (std::vector<std::int64_t>{7, 8}));
  EXPECT_EQ(slots_from_value(j("[4,\"x\"]"), 3), (std::vector<std::int64_t>{4, -1, -1}));
  EXPECT_EQ(slots_from_value(j(R"({"a":1})"), 2), (std::vector<std::int64_t>{-1, -1}));
  // Storing drops every negative id, not just -1.
  EXPECT_EQ(dump_json(stored_slots({5, -1, 7})), "[5,7]");
  EXPECT_EQ(dump_json(stored_slots({-1, -5})), "[]");
}

TEST(Pickers, ShownTextAndPortrait) {
  const ChoiceOptions phap = phap_options();
  EXPECT_EQ(choice_shown(phap, j("0")).text, "Không dùng");
  // A float matches no integer option, so the value's JSON text is shown.
  EXPECT_EQ(choice_shown(phap, j("0.0")).text, "0.0");
  EXPECT_EQ(choice_shown(phap, j("null")).text, "null");
  EXPECT_EQ(choice_shown(phap, j("\"x\"")).text, "\"x\"");
  EXPECT_FALSE(selected_option(phap, j("0.0")));
  EXPECT_EQ(selected_option(phap, j("-1")), 0u);

  const GeneralChoices generals = {{"A · cấp 2", 42, -3, 2}, {"B · cấp 1", 42, 9, 1}};
  EXPECT_EQ(general_shown(generals, -5).text, "— trống —");
  EXPECT_FALSE(general_shown(generals, -5).image);
  // With two entries for id 42, the first one is shown.
  const Shown a = general_shown(generals, 42);
  EXPECT_EQ(a.text, "A · cấp 2");
  ASSERT_TRUE(a.image);
  EXPECT_EQ(*a.image, (ImageKey{2, 1}));
  // An unknown id shows as # followed by its number.
  EXPECT_EQ(general_shown(generals, 7).text, "#7");
  EXPECT_FALSE(general_shown({}, 7).image);
}

}  // namespace
}  // namespace omra
