/*
 * Runs the round's Pha 1 block. A constant table pairs each switch with its task. pha1_working
 * resolves the switches and the appease threshold from the settings. run_pha1_block refreshes the
 * player once, then runs the enabled tasks in table order, and every task gets the same working
 * object.
 */
#include "engine/pha1_block.h"

#include <array>
#include <string>

#include "data/json_fields.h"
#include "engine/appease.h"
#include "engine/gateway.h"
#include "engine/pha1_tasks.h"
#include "engine/quests.h"
#include "engine/truth.h"

namespace omra {

// Constant-initialised: no reader, not even another file's static initialiser, sees it empty.
constexpr std::array<Pha1Row, 7> kPha1Rows{{
    {{"qua_online", "Quà online (nhận theo mốc giờ)", true},
     [](const AutoCtx& ctx, const Json&) { online_gifts_task(ctx); }},
    {{"qua_moi_ngay", "Quà mỗi ngày (theo mốc nạp)", true},
     [](const AutoCtx& ctx, const Json&) { daily_gifts_task(ctx); }},
    {{"diem_danh", "Điểm danh 8 ngày", true},
     [](const AutoCtx& ctx, const Json&) { checkin_task(ctx); }},
    {{"phuc_loi", "Phúc lợi — quà miễn phí mỗi ngày", true},
     [](const AutoCtx& ctx, const Json&) { welfare_task(ctx); }},
    {{"thu", "Thư — nhận đính kèm", true}, [](const AutoCtx& ctx, const Json&) { mail_task(ctx); }},
    {{"nhiem_vu", "Nhiệm vụ — nhận thưởng đã xong", true},
     [](const AutoCtx& ctx, const Json&) { quest_rewards_task(ctx); }},
    {{"an_dan", "An dân khi dân tâm thấp", true},
     [](const AutoCtx& ctx, const Json& working) {
       // The threshold is whatever pha1_working stored, converted here by json_i64.
       appease_task(ctx, json_i64(working, "nguong_an_dan"));
     }},
}};

Json pha1_working(const Json& cfg) {
  Json working = Json::object();
  const Json& vars = json_member(cfg, "vars");
  for (const SwitchRow& row : kPha1Rows) {
    bool on = row.default_on;
    if (vars.is_object()) {
      // The table default holds unless "vars" is an object that has this key; then the set rule
      // decides.
      if (const auto it = vars.find(row.key); it != vars.end()) on = set_on(*it);
    }
    working[std::string(row.key)] = on;
  }
  // A stored threshold is copied as it is, whatever its type; 70 applies only when the member is
  // absent.
  if (cfg.is_object() && cfg.contains("nguong_an_dan"))
    working["nguong_an_dan"] = cfg["nguong_an_dan"];
  else
    working["nguong_an_dan"] = 70u;
  return working;
}

void run_pha1_block(const AutoCtx& ctx, const Json& cfg) {
  const Json working = pha1_working(cfg);
  bool any = false;
  // pha1_working wrote every row key as a bool, so get<bool> always finds one.
  for (const SwitchRow& row : kPha1Rows) any = any || working[std::string(row.key)].get<bool>();
  // With every switch off, nothing is logged, not even the opening line.
  if (!any) return;

  ctx_log(ctx, "— Bắt đầu 1 vòng auto —");
  // The tasks read the cached player, so it is refreshed once here first. A failed fetch ends the
  // block after the opening line, with no closing line.
  if (const Result<JsonPtr> fetched = ctx_fetch_player(ctx); !fetched) {
    ctx_log(ctx, "Không đọc được hồ sơ: " + fetched.error().message);
    return;
  }
  for (const Pha1Row& row : kPha1Rows)
    if (working[std::string(row.key)].get<bool>()) row.task(ctx, working);
  ctx_log(ctx, "— Xong vòng —");
}

}  // namespace omra
