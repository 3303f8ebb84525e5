#include "app/full_round_plan.h"

#include "checks/drivers.h"
#include "engine/extended_catalogue.h"
#include "engine/phase_table.h"
#include "engine/phase_vars.h"
#include "engine/selection.h"
#include "engine/switches.h"
#include "planner/extended_tasks.h"
#include "planner/pha2_driver.h"
#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

class FullRoundPlanTest : public ContextFixture {
 protected:
  FullRoundPlanTest() : ContextFixture(StartingPlayer::none) {}

  // What the round does with the selection between the assistant system and Pha 1.
  void run_selected_extended_tasks(const RoundPlan& plan, const Json& cfg) {
    if (!plan.extended_tasks) return;
    for (const std::string& code : split_tasks(selected_tasks(cfg), is_extended_task).extended)
      plan.extended_tasks(ctx, code, cfg);
  }
};

TEST_F(FullRoundPlanTest, EveryPhaseOfTheTableGetsItsDriver) {
  const RoundPlan plan = full_round_plan();
  const PhaseRows want{{{"p2_", pha2_driver},
                        {"p3_", pha3_driver},
                        {"p4_", pha4_driver},
                        {"p5_", pha5_driver},
                        {"p6_", pha6_driver}}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(plan.phases[i].prefix, want[i].prefix);
    EXPECT_EQ(plan.phases[i].driver, want[i].driver) << want[i].prefix;
  }
  EXPECT_EQ(plan.extended_tasks, run_extended_task);
}

TEST_F(FullRoundPlanTest, OnlyExtendedTasksSelectedNowDoesWork) {
  set_player(city_player({{200, 1, 7}}));
  const Json cfg{{"chon", {{"dao_mo_xu", true}, {"noi_chinh_moi", 1}, {"xay_dung", 0}}},
                 {"ts", {{"noi_chinh_moi", {{"anDan", false}}}}}};

  run_selected_extended_tasks(RoundPlan{}, cfg);
  EXPECT_TRUE(lines.empty()) << "the empty plan runs no extended task";
  EXPECT_TRUE(server.requests().empty());

  run_selected_extended_tasks(full_round_plan(), cfg);
  // Key order: "dao_mo_xu" before "noi_chinh_moi"; "xay_dung" is not selected.
  EXPECT_EQ(take_lines(),
            (Lines{"— Việc mở rộng (chạy bằng lệnh gốc): Đào mỏ xu —",
                   "  ! Mỏ Xu: server không mở lệnh gốc riêng ngoài hệ Trợ thủ (đã rà catalog 330 "
                   "lệnh) — việc này chỉ chạy được qua hệ Trợ thủ của game tool không giả lập "
                   "được. Các việc mở rộng còn lại chạy bình thường.",
                   "— Việc mở rộng (chạy bằng lệnh gốc): Nội chính mọi thành —",
                   "  ✔ Chữa thương (thường) — xong"}));
  EXPECT_EQ(sent(), (Sent{{"hospital_heal", {{"mode", "normal"}}}}));
}

TEST_F(FullRoundPlanTest, PhaSwitchesReachTheirDrivers) {
  set_player(city_player({{13, 1, 2}}));
  Json vars_cfg{{"vars", Json::object()}};
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows) vars_cfg["vars"][std::string(row.key)] = false;
  vars_cfg["vars"]["p2_chua_thuong"] = true;
  vars_cfg["vars"]["p6_hop_dong"] = true;
  vars_cfg["p2_tech"] = Json::array();

  run_phase_drivers(full_round_plan().phases, ctx, phase_vars(vars_cfg));
  EXPECT_EQ(
      take_lines(),
      (Lines{"— Pha 2: Phát triển thành —", "  · Chữa thương: chưa có Bệnh viện (200) — bỏ qua",
             "— Pha 6: Kinh tế & bang —", "  · Hợp đồng thương nhân: đã kiểm tra hợp đồng"}));
  EXPECT_EQ(sent(), (Sent{{"merchant_contract_list", Json::object()}}));
}

}  // namespace
}  // namespace omra::test
