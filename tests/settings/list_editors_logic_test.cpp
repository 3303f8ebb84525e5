/*
 * Checks the pure helpers behind the team and building-list editors without drawing anything.
 * Hand-written JSON goes through a reader, or a list is written back and its JSON text compared.
 * This shows which malformed entries are dropped, padded or defaulted.
 */
#include "settings/list_editors.h"
#include "tests/support/json_text.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

using test::j;

TEST(Teams, Limit) {
  struct Case {
    const char* descriptor;
    std::uint64_t limit;
  };
  // An empty descriptor gives 1, and soDoiVip wins over soDoi when both are integers. A string or
  // fractional value falls back. A soDoi of -1 yields the largest std::uint64_t, and a soDoiVip at
  // that value gives way to soDoi.
  const Case cases[] = {
      {"{}", 1},
      {R"({"soDoiVip":3,"soDoi":2})", 3},
      {R"({"soDoiVip":2.0,"soDoi":2})", 2},
      {R"({"soDoiVip":"4","soDoi":2.5})", 1},
      {R"({"soDoi":-1})", 18446744073709551615u},
      {R"({"soDoiVip":18446744073709551615,"soDoi":6})", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(team_limit(j(c.descriptor)), c.limit) << c.descriptor;
}

TEST(Teams, FromValueAndStoredForm) {
  using Teams = std::vector<Team>;
  // Missing or empty input still yields one team of -1 slots. Teams are cut or padded to the slot
  // count, and a non-array team becomes all -1.
  EXPECT_EQ(teams_from_value(j("null"), 5), (Teams{{-1, -1, -1, -1, -1}}));
  EXPECT_EQ(teams_from_value(j("[]"), 2), (Teams{{-1, -1}}));
  EXPECT_EQ(teams_from_value(j("[[4,9]]"), 3), (Teams{{4, 9, -1}}));
  EXPECT_EQ(teams_from_value(j("[[1,2,3],\"x\",[5]]"), 2), (Teams{{1, 2}, {-1, -1}, {5, -1}}));
  EXPECT_EQ(dump_json(stored_teams({{4, -1, 9}, {-1, -1}})), "[[4,9],[]]");
}

TEST(Buildings, CatalogueAndNames) {
  const auto catalogue =
      building_catalogue(j(R"({"ds":[[1,"Nhà"],[2,3],[18446744073709551615,"Lớn"],[2.0,"D"],
                                        "x",[],[4],[1,"Nhà mới"]]})"));
  // Every ds element gives an entry. Its id is 0 unless it is an integer fitting std::int64_t, and
  // its name is a string or a number's text, else empty.
  ASSERT_EQ(catalogue.size(), 8u);
  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {1, "Nhà"}, {2, "3"}, {0, "Lớn"}, {0, "D"}, {0, ""}, {0, ""}, {4, ""}, {1, "Nhà mới"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(catalogue[i].id, expected[i].first) << i;
    EXPECT_EQ(catalogue[i].name, expected[i].second) << i;
  }
  EXPECT_EQ(building_names(catalogue).at(1), "Nhà mới");
  EXPECT_TRUE(building_catalogue(j(R"({"ds":{}})")).empty());
}

TEST(Buildings, FirstIdList) {
  // Bare integers count 1, as do [id] and an entry with a non-integer count. Elements without an
  // integer id are dropped.
  const auto entries = first_id_list(j(R"([12,[15,3],[16],"a",2.5,[2.0,3],[],{"id":1},[17,2.5]])"));
  EXPECT_EQ(entries, (std::vector<BuildingEntry>{{12, 1}, {15, 3}, {16, 1}, {17, 1}}));
  EXPECT_TRUE(first_id_list(j(R"({"a":1})")).empty());
  EXPECT_EQ(dump_json(stored_buildings(entries)), "[[12,1],[15,3],[16,1],[17,1]]");
}

TEST(Buildings, StateText) {
  const Json w = j(R"({"nha_cap":{"5":5,"6":"7","7":2.0},"nha_dang":[5,"x",6.9]})");
  const auto busy = buildings_under_construction(w);
  // A string gives -1 and 6.9 is cut to 6. Levels count only when they are stored as integers
  // inside an object.
  EXPECT_EQ(busy, (std::vector<std::int64_t>{5, -1, 6}));
  EXPECT_EQ(building_level(w, 5), 5);
  EXPECT_FALSE(building_level(w, 6));
  EXPECT_FALSE(building_level(w, 7));
  EXPECT_FALSE(building_level(w, 8));
  EXPECT_EQ(building_state_text(5, true), "đang xây · cấp 5");
  EXPECT_EQ(building_state_text(5, false), "cấp 5");
  EXPECT_EQ(building_state_text(std::nullopt, true), "chưa có");
  EXPECT_FALSE(building_level(j(R"({"nha_cap":[1]})"), 0));
}

TEST(Buildings, CandidatesAndRequests) {
  const std::vector<CatalogueEntry> catalogue = {{1, "A"}, {2, "B"}, {3, "C"}};
  std::vector<BuildingEntry> entries = {{2, 30}, {3, 1}};
  const auto c = building_candidates(catalogue, entries);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].id, 1);
  entries.push_back({1, 30});
  EXPECT_TRUE(building_candidates(catalogue, entries).empty());

  // Up on the first or down on the last asks for nothing (the editor sends no request).
  EXPECT_FALSE(apply_building_requests(entries, {}));
  EXPECT_FALSE(apply_building_requests(entries, {.swap_with_next = 2, .remove = std::nullopt}));
  EXPECT_TRUE(apply_building_requests(entries, {.swap_with_next = 0, .remove = 2}));
  EXPECT_EQ(entries, (std::vector<BuildingEntry>{{3, 1}, {2, 30}}));
}

}  // namespace
}  // namespace omra
