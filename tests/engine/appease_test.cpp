/*
 * Tests plan_appease, which decides whether to send the appease command and builds the line that
 * explains the choice. Morale strictly below the threshold with the cooldown over leads to
 * sending; otherwise the text says why not. Given a city pointer, that city's morale and
 * lastAppeaseAt are judged. Without one, the player's own values are used, and missing morale
 * reads 100. The player-only overload picks the current city itself.
 */
#include "engine/appease.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omra {
namespace {

// A fixed clock in milliseconds keeps the cooldown arithmetic reproducible.
constexpr std::int64_t kNow = 1'700'000'000'000;

struct Case {
  const char* name;
  Json source;  // the city, or the player when `is_city` is off
  bool is_city;
  std::int64_t threshold;
  // `send` is whether the command should go out, and `text` is the exact line expected in either
  // case.
  bool send;
  std::string text;
};

TEST(PlanAppease, ThresholdAndCooldown) {
  // Minutes shown are the whole minutes left plus one, so 1 ms left reads 1 and 60000 ms left
  // reads 2. For INT64_MAX, the end of the cooldown saturates at INT64_MAX, and INT64_MAX minus
  // kNow is 153722838947579 whole minutes, so the line shows that plus one. Text that parses as a
  // number is read, and text that does not counts as the cooldown being over.
  const std::vector<Case> cases = {
      {"equal to threshold skips",
       {{"morale", 70}},
       true,
       70,
       false,
       "  · An dân: dân tâm 70 ≥ ngưỡng 70 — bỏ qua"},
      {"below, never appeased",
       {{"morale", 69}},
       true,
       70,
       true,
       "An dân (phát lương thực, dân tâm 69)"},
      {"no morale member reads 0", Json::object(), true, 70, true,
       "An dân (phát lương thực, dân tâm 0)"},
      {"cooldown exactly over",
       {{"morale", 10}, {"lastAppeaseAt", kNow - kAppeaseCooldownMs}},
       true,
       70,
       true,
       "An dân (phát lương thực, dân tâm 10)"},
      {"1 ms left shows 1 minute",
       {{"morale", 10}, {"lastAppeaseAt", kNow - kAppeaseCooldownMs + 1}},
       true,
       70,
       false,
       "  · An dân: dân tâm 10 thấp nhưng còn hồi chiêu 1 phút"},
      {"60000 ms left shows 2 minutes",
       {{"morale", 10}, {"lastAppeaseAt", kNow - kAppeaseCooldownMs + 60000}},
       true,
       70,
       false,
       "  · An dân: dân tâm 10 thấp nhưng còn hồi chiêu 2 phút"},
      {"lastAppeaseAt text is read",
       {{"morale", 10}, {"lastAppeaseAt", std::to_string(kNow)}},
       true,
       70,
       false,
       "  · An dân: dân tâm 10 thấp nhưng còn hồi chiêu 16 phút"},
      {"lastAppeaseAt not a number counts as over",
       {{"morale", 10}, {"lastAppeaseAt", "soon"}},
       true,
       70,
       true,
       "An dân (phát lương thực, dân tâm 10)"},
      {"hostile lastAppeaseAt saturates",
       {{"morale", 10}, {"lastAppeaseAt", INT64_MAX}},
       true,
       70,
       false,
       "  · An dân: dân tâm 10 thấp nhưng còn hồi chiêu 153722838947580 phút"},
      {"hostile negative lastAppeaseAt",
       {{"morale", 10}, {"lastAppeaseAt", INT64_MIN}},
       true,
       70,
       true,
       "An dân (phát lương thực, dân tâm 10)"},
      {"player-level morale decides without a city",
       {{"morale", 50}},
       false,
       70,
       true,
       "An dân (phát lương thực, dân tâm 50)"},
      {"no city and no player morale reads 100", Json::object(), false, 70, false,
       "  · An dân: dân tâm 100 ≥ ngưỡng 70 — bỏ qua"},
      {"no player document at all", nullptr, false, 70, false,
       "  · An dân: dân tâm 100 ≥ ngưỡng 70 — bỏ qua"},
      {"player cooldown",
       {{"morale", 50}, {"lastAppeaseAt", kNow}},
       false,
       70,
       false,
       "  · An dân: dân tâm 50 thấp nhưng còn hồi chiêu 16 phút"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In city rows the player document carries morale 99, so a result taken from the player
    // instead of the city would show up.
    const AppeasePlan plan = c.is_city
                                 ? plan_appease(Json{{"morale", 99}}, &c.source, c.threshold, kNow)
                                 : plan_appease(c.source, nullptr, c.threshold, kNow);
    EXPECT_EQ(plan.send, c.send);
    EXPECT_EQ(plan.text, c.text);
  }
}

// A negative clock is read as 0, so a city appeased at 0 still has the full cooldown, 16 minutes,
// left.
TEST(PlanAppease, ClockBefore1970CountsAsZero) {
  const Json city{{"morale", 1}, {"lastAppeaseAt", 0}};
  EXPECT_FALSE(plan_appease(Json::object(), &city, 70, -5).send);
  EXPECT_EQ(plan_appease(Json::object(), &city, 70, -5).text,
            "  · An dân: dân tâm 1 thấp nhưng còn hồi chiêu 16 phút");
}

struct CityCase {
  const char* name;
  Json player;
  std::string text;
};

// The city judged must be the city the command acts on: the current one, never a main city that
// happens to be listed first.
TEST(PlanAppease, JudgesTheCurrentCity) {
  // The main city's 90 is above the threshold, so judging it instead of the current city would
  // turn a send into a skip.
  const Json main_city{{"cityId", 1}, {"isMain", true}, {"morale", 90}};
  const Json second{{"cityId", 2}, {"morale", 20}, {"lastAppeaseAt", kNow}};
  const Json third{{"cityId", 3}, {"morale", 30}};
  const std::vector<CityCase> cases = {
      {"current listed after main",
       {{"currentCityId", 2}, {"morale", 5}, {"cities", Json::array({main_city, second})}},
       "  · An dân: dân tâm 20 thấp nhưng còn hồi chiêu 16 phút"},
      {"current id as text",
       {{"currentCityId", "3"}, {"cities", Json::array({main_city, third})}},
       "An dân (phát lương thực, dân tâm 30)"},
      {"no match takes the main city",
       {{"currentCityId", 9}, {"cities", Json::array({third, main_city})}},
       "  · An dân: dân tâm 90 ≥ ngưỡng 70 — bỏ qua"},
      {"no match and no main takes the first city",
       {{"currentCityId", 9}, {"morale", 99}, {"cities", Json::array({third, second})}},
       "An dân (phát lương thực, dân tâm 30)"},
      {"no cities: player-level values",
       {{"currentCityId", 9}, {"morale", 50}, {"cities", Json::array()}},
       "An dân (phát lương thực, dân tâm 50)"},
      {"cities not an array: player-level values",
       {{"morale", 50}, {"cities", "x"}},
       "An dân (phát lương thực, dân tâm 50)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A text id such as "3" matches cityId 3. With no match, the main city is used, then the first
    // city. With no cities, or a "cities" that is not an array, the player's own morale decides.
    EXPECT_EQ(plan_appease(c.player, 70, kNow).text, c.text);
  }
}

}  // namespace
}  // namespace omra
