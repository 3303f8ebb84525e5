/*
 * Tests quest_number, which reads a quest field as a double, and plan_quest_claims, which picks
 * the quests to claim from player.quests. Each picked quest carries its index in that list and a
 * label.
 */
#include "engine/quests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace omra {
namespace {

// Text must be a complete decimal number with no surrounding blanks. Hex, a comma, a bare sign or
// dot, an unfinished exponent and partial words read 0. INF, Infinity and overflow give
// infinities, and underflow gives 0. Bools, null and arrays read 0. NaN text is checked
// separately, since EXPECT_EQ can never match NaN.
TEST(QuestNumber, TextAndNumberForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    Json v;
    double expected;
  } cases[] = {
      {"3", 3},       {"+2.5", 2.5},    {"-1e2", -100},     {".5", 0.5},
      {"5.", 5},      {"1E3", 1000},    {"INF", inf},       {"-Infinity", -inf},
      {"1e999", inf}, {"-1e999", -inf}, {"1e-999", 0},      {"", 0},
      {" 3", 0},      {"3 ", 0},        {"0x10", 0},        {"1e", 0},
      {"e5", 0},      {".", 0},         {"+", 0},           {"1,5", 0},
      {"infinit", 0}, {7, 7},           {-7, -7},           {2.25, 2.25},
      {true, 0},      {nullptr, 0},     {Json::array(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(quest_number(c.v), c.expected) << dump_json(c.v);
  EXPECT_TRUE(std::isnan(quest_number("nan")));
  EXPECT_TRUE(std::isnan(quest_number("-NaN")));
}

// Joins each claim's index and label so the whole plan compares as one vector of strings.
std::vector<std::string> labels(const Json& player) {
  std::vector<std::string> out;
  for (const QuestClaim& c : plan_quest_claims(player))
    out.push_back(std::to_string(c.index) + " " + c.label);
  return out;
}

// A numeric or true done makes a quest claimable, while a text done does not. A claimed that is a
// number, even 0.0, or true skips the quest, while a text claimed does not. With no progress, a
// non-numeric target is claimed but a missing target with progress 0 is not. NaN progress is never
// claimed, and non-object entries are skipped but still take up an index. A nameless quest's label
// shows its index, as in "10 Nhiệm vụ: 10".
TEST(QuestClaims, DecidesEachQuest) {
  const Json quests = Json::array({
      {{"name", "text equal"}, {"claimed", false}, {"progress", "10"}, {"target", "10"}},
      {{"name", "done flag"}, {"done", 1}, {"progress", 0}, {"target", 5}},
      {{"name", "no target, progress 0"}, {"progress", 0}},
      {{"name", "no target, progress 1"}, {"progress", 1}},
      {{"name", "claimed"}, {"claimed", 1}, {"done", true}},
      {{"name", "claimed as a double, even 0.0"}, {"claimed", 0.0}, {"done", true}},
      {{"name", "claimed as text does not count"}, {"claimed", "1"}, {"done", true}},
      {{"name", "below"}, {"progress", 4}, {"target", 5}},
      {{"name", "NaN never"}, {"progress", "nan"}, {"target", "nan"}},
      {{"name", "target not a number is 0"}, {"target", Json::array()}},
      {{"progress", 2}, {"target", 1}},
      "not an object",
      {{"name", "done as text does not count"}, {"done", "yes"}, {"progress", 0}, {"target", 1}},
  });
  EXPECT_EQ(labels(Json{{"quests", quests}}),
            (std::vector<std::string>{"0 Nhiệm vụ: text equal", "1 Nhiệm vụ: done flag",
                                      "3 Nhiệm vụ: no target, progress 1",
                                      "6 Nhiệm vụ: claimed as text does not count",
                                      "9 Nhiệm vụ: target not a number is 0", "10 Nhiệm vụ: 10"}));
}

// A missing quests key, an object, an empty list and a null player all plan nothing.
TEST(QuestClaims, NothingWithoutAList) {
  for (const Json& player : {Json::object(), Json{{"quests", Json::object()}},
                             Json{{"quests", Json::array()}}, Json(nullptr)})
    EXPECT_TRUE(plan_quest_claims(player).empty()) << dump_json(player);
}

}  // namespace
}  // namespace omra
