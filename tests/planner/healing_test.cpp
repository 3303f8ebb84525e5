/*
 * Checks the planner's healing step through the shared context fixture. Each case resets the
 * fixture, sets a player document and runs heal_task on ctx. It then compares the logged lines and
 * the commands recorded by the fake server. A normal-mode hospital_heal is sent only when the
 * current city's buildings array holds type 200, as a number or as text; otherwise one skip line
 * is logged.
 */
#include "planner/healing.h"

#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

class HealingTest : public ContextFixture {
 protected:
  // The fixture starts with no player, so each test supplies its own document through set_player.
  HealingTest() : ContextFixture(StartingPlayer::none) {}
};

const char* const kSkip = "  · Chữa thương: chưa có Bệnh viện (200) — bỏ qua";
const char* const kHealed = "  ✔ Chữa thương (thường) — xong";

TEST_F(HealingTest, HospitalOfTheCurrentCityDecides) {
  const struct {
    const char* name;
    Json player;
    bool heals;
  } cases[] = {
      {"hospital at level 0, being built", city_player({{200, 0, 5}}), true},
      {"type given as text", Json::parse(R"({"cities": [{"buildings": [{"named": "200"}]}]})"),
       true},
      {"no hospital", city_player({{13, 5, 2}}), false},
      {"hospital only in another city", Json::parse(R"({"currentCityId": 2, "cities": [
           {"cityId": 1, "isMain": true, "buildings": [{"named": 200}]},
           {"cityId": 2, "buildings": [{"named": 13}]}]})"),
       false},
      {"buildings not a list", Json::parse(R"({"cities": [{"buildings": {"named": 200}}]})"),
       false},
      {"no cities", Json::object(), false},
  };
  for (const auto& c : cases) {
    // reset clears the lines and commands of the previous case, so each case is judged on its own
    // output.
    reset();
    set_player(c.player);
    heal_task(ctx);
    if (c.heals) {
      EXPECT_EQ(sent(), (std::vector<SentCommand>{{"hospital_heal", {{"mode", "normal"}}}}))
          << c.name;
      EXPECT_EQ(take_lines(), Lines{kHealed}) << c.name;
    } else {
      EXPECT_TRUE(sent().empty()) << c.name;
      EXPECT_EQ(take_lines(), Lines{kSkip}) << c.name;
    }
  }
}

TEST_F(HealingTest, RefusalIsTheGatewaysLine) {
  set_player(city_player({{200, 1, 5}}));
  refuse("heal", "Không có thương binh");
  heal_task(ctx);
  EXPECT_EQ(take_lines(), Lines{"  ! Chữa thương (thường) bị từ chối: Không có thương binh"});
  // The refused heal is still recorded as one sent command; only the logged line changes to the
  // refusal text.
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(HealingTest, NoPlayerDocumentSkips) {
  heal_task(ctx);
  EXPECT_EQ(take_lines(), Lines{kSkip});
  EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace omra::test
