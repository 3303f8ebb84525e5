/*
 * Checks the research card's helpers: each tech id's display rank, reading the selected list,
 * storing changes in display order, and reading a player's tech levels.
 */
#include "settings/research_card.h"
#include "tests/support/json_text.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

using test::j;

TEST(Research, TableOrderAndRank) {
  EXPECT_EQ(tech_rank(31), 0u);
  EXPECT_EQ(tech_rank(36), 7u);
  EXPECT_EQ(tech_rank(42), 17u);
  // Ids off the table rank 99, behind every ranked id.
  for (const std::int64_t id : {43, 30, 50, -1}) EXPECT_EQ(tech_rank(id), 99u) << id;
}

TEST(Research, SelectedList) {
  using Ids = std::vector<std::int64_t>;
  // A missing or non-array p2_tech gives the default 31 to 34, while an empty array stays empty.
  // Only integers fitting std::int64_t survive.
  EXPECT_EQ(selected_techs(j("{}")), (Ids{31, 32, 33, 34}));
  EXPECT_EQ(selected_techs(j(R"({"p2_tech":{"a":1}})")), (Ids{31, 32, 33, 34}));
  EXPECT_EQ(selected_techs(j(R"({"p2_tech":[]})")), Ids{});
  EXPECT_EQ(selected_techs(j(R"({"p2_tech":[31,31,2.5,"32",18446744073709551615,-4]})")),
            (Ids{31, 31, -4}));
}

TEST(Research, ChangesAreStoredInDisplayOrder) {
  struct Case {
    const char* working;
    std::int64_t id;
    bool ticked;
    const char* stored;
  };
  // Ranked ids go first, and 99 stays before 43. Unticking 31 removes both copies.
  const Case cases[] = {
      {"{}", 35, true, "[31,32,33,34,35]"},
      {R"({"p2_tech":[44,40,36]})", 31, true, "[31,36,44,40]"},
      {R"({"p2_tech":[99,31,43]})", 33, true, "[31,33,99,43]"},
      {R"({"p2_tech":[31,31,2.5,"32"]})", 31, false, "[]"},
      {R"({"p2_tech":[]})", 42, true, "[42]"},
  };
  for (const Case& c : cases) {
    Json w = j(c.working);
    auto selected = selected_techs(w);
    toggle_tech(selected, c.id, c.ticked);
    store_techs(w, selected);
    EXPECT_EQ(dump_json(w["p2_tech"]), c.stored) << c.working;
  }
}

TEST(Research, Levels) {
  const Json player = j(R"({"availableTechnologies":{"31":5,"32":"7"}})");
  // A level may be an integer or a numeric string. A missing id, a null player or a non-object
  // table gives 0.
  EXPECT_EQ(tech_level(&player, 31), 5);
  EXPECT_EQ(tech_level(&player, 32), 7);
  EXPECT_EQ(tech_level(&player, 33), 0);
  EXPECT_EQ(tech_level(nullptr, 31), 0);
  const Json odd = j(R"({"availableTechnologies":[5]})");
  EXPECT_EQ(tech_level(&odd, 31), 0);
}

}  // namespace
}  // namespace omra
