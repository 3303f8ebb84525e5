/*
 * Tests phase_due, which decides from the settings vars whether a phase prefix is due, and
 * run_phase_drivers, which calls the driver of each due phase. The second test observes calls
 * through g_calls: the templated record driver appends "p" and its number to the vector that
 * g_calls points at. The test must therefore point g_calls at a vector before the drivers run, and
 * it resets the pointer afterwards.
 */
#include "engine/phase_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

// A phase is due when some key with its prefix holds true, a nonzero number or a non-empty list.
// False, 0, "" and an empty object do not make it due. Keys under p1_, p7_ or a bare p never
// count, and vars that are not an object make no phase due.
TEST(PhaseDue, AnyMemberWithThePrefixOnUnderTheSetRule) {
  const std::string_view prefixes[] = {"p2_", "p3_", "p4_", "p5_", "p6_"};
  const struct {
    const char* name;
    Json vars;
    // The 0 and 1 literals in the table convert to bool.
    std::vector<bool> due;  // p2_ .. p6_
  } cases[] = {
      {"all off", Json{{"p2_a", false}, {"p3_a", 0}, {"p4_a", ""}}, {0, 0, 0, 0, 0}},
      {"a technology list alone", Json{{"p2_a", false}, {"p2_tech", {31}}}, {1, 0, 0, 0, 0}},
      {"an empty target object", Json{{"p2_muc_tieu_linh", Json::object()}}, {0, 0, 0, 0, 0}},
      {"sell list", Json{{"p3_ban_tokens", {"x"}}}, {0, 1, 0, 0, 0}},
      {"neighbours do not leak",
       Json{{"p1_x", true}, {"p7_x", true}, {"p", true}},
       {0, 0, 0, 0, 0}},
      {"last of a phase", Json{{"p6_a", false}, {"p6_z", 1}}, {0, 0, 0, 0, 1}},
      {"not an object", Json::array({"p2_x"}), {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    for (std::size_t i = 0; i < std::size(prefixes); ++i)
      EXPECT_EQ(phase_due(c.vars, prefixes[i]), c.due[i]) << c.name << " " << i;
}

std::vector<std::string>* g_calls = nullptr;

template <int N>
void record(const AutoCtx&, const Json&) {
  std::string name = "p";
  name += std::to_string(N);
  g_calls->push_back(name);
}

using PhaseTable = ContextFixture;

// In the second run, p3_ is due but its driver is null, so it is skipped. p4_ holds only false, so
// it is not due. p2_ has two true keys yet is called once. The calls follow the row order: p2,
// then p6.
TEST_F(PhaseTable, RunsGivenDriversOfDuePhasesInOrderOnce) {
  std::vector<std::string> calls;
  g_calls = &calls;
  // No drivers: nothing runs, whatever is due.
  run_phase_drivers(PhaseRows{}, ctx, Json{{"p2_a", true}, {"p6_a", true}});
  EXPECT_TRUE(calls.empty());

  // p3_ is due but has no driver.
  const PhaseRow rows[] = {{"p2_", record<2>},
                           {"p3_", nullptr},
                           {"p4_", record<4>},
                           {"p5_", nullptr},
                           {"p6_", record<6>}};
  run_phase_drivers(
      rows, ctx,
      Json{{"p2_a", true}, {"p2_b", true}, {"p3_a", true}, {"p6_a", 1}, {"p4_a", false}});
  EXPECT_EQ(calls, (std::vector<std::string>{"p2", "p6"}));

  g_calls = nullptr;
}

}  // namespace
}  // namespace omra::test
