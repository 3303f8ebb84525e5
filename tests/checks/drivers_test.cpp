// The drivers as the round calls them: through the phase table, with the phase variables built
// from a settings object.

#include <gtest/gtest.h>

#include <type_traits>

#include "checks/drivers.h"
#include "engine/phase_table.h"
#include "engine/phase_vars.h"
#include "engine/switches.h"
#include "tests/checks/pha5_requests.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

static_assert(std::is_same_v<decltype(&pha3_driver), PhaseDriver>);
static_assert(std::is_same_v<decltype(&pha6_driver), PhaseDriver>);

// Pha 3 to Pha 6; Pha 2 has tests of its own.
const PhaseRow kDrivers[] = {
    {"p3_", pha3_driver}, {"p4_", pha4_driver}, {"p5_", pha5_driver}, {"p6_", pha6_driver}};

class ThroughThePhaseTable : public ContextFixture {
 protected:
  std::vector<std::string> headers() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.starts_with("— ")) out.push_back(l);
    return out;
  }
};

TEST_F(ThroughThePhaseTable, DefaultSettingsRunEveryDriverInOrder) {
  load_player(FakeGameServer::default_player());
  run_phase_drivers(kDrivers, ctx, phase_vars(Json::object()));
  EXPECT_EQ(headers(), (std::vector<std::string>{
                           "— Pha 3: Tướng & trang bị —",
                           "— Pha 4: Quân sự & thế giới —",
                           "— Pha 5: Hoạt động —",
                           "— Pha 6: Kinh tế & bang —",
                       }));
  // Switches off by default send nothing: no quick equipment, no refresh; the empty sell list
  // does not even fetch the rule tables; the default city has neither forge nor market.
  std::vector<std::string> want{
      cmd("machinery_check") + " {}", cmd("divine_general") + " {\"gi\":7}",
      cmd("beacon_tower") + " {}",    cmd("map_npc") + " {}",
      cmd("garrison") + " {}",        cmd("sub_city") + " {}",
  };
  const std::vector<std::string> pha5 = pha5_read_requests(*client->endpoints);
  want.insert(want.end(), pha5.begin(), pha5.end());
  want.push_back(cmd("merchant_contract") + " {}");
  want.push_back(cmd("event_panel") + " {}");
  EXPECT_EQ(sent_requests(), want);
}

TEST_F(ThroughThePhaseTable, ASellListAloneRunsPha3) {
  load_player(FakeGameServer::default_player());
  Json vars_cfg{{"sell", "7"}, {"vars", Json::object()}};
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows) vars_cfg["vars"][std::string(row.key)] = false;
  run_phase_drivers(kDrivers, ctx, phase_vars(vars_cfg));
  EXPECT_EQ(headers(), (std::vector<std::string>{"— Pha 3: Tướng & trang bị —"}));
  // With "p3_ban_do" off the list is not used.
  EXPECT_TRUE(sent_requests().empty());
}

}  // namespace
}  // namespace omra::test
