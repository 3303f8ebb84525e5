#include "engine/pha1_block.h"

#include <array>
#include <string>

#include "data/json_fields.h"
#include "engine/appease.h"
#include "engine/gateway.h"
#include "engine/pha1_tasks.h"
#include "engine/quests.h"
#include "engine/switches.h"
#include "engine/truth.h"

namespace omra {
namespace {

using Pha1Task = void (*)(const AutoCtx& ctx, const Json& working);

// Row by row with the Pha 1 switch table.
constexpr std::array<Pha1Task, kPha1Switches.size()> kPha1Tasks{
    [](const AutoCtx& ctx, const Json&) { online_gifts_task(ctx); },
    [](const AutoCtx& ctx, const Json&) { daily_gifts_task(ctx); },
    [](const AutoCtx& ctx, const Json&) { checkin_task(ctx); },
    [](const AutoCtx& ctx, const Json&) { welfare_task(ctx); },
    [](const AutoCtx& ctx, const Json&) { mail_task(ctx); },
    [](const AutoCtx& ctx, const Json&) { quest_rewards_task(ctx); },
    [](const AutoCtx& ctx, const Json& working) {
      appease_task(ctx, json_i64(working, "nguong_an_dan"));
    },
};

}  // namespace

Json pha1_working(const Json& cfg) {
  Json working = Json::object();
  const Json& vars = json_member(cfg, "vars");
  for (const SwitchRow& row : kPha1Switches) {
    bool on = row.default_on;
    if (vars.is_object()) {
      if (const auto it = vars.find(row.key); it != vars.end()) on = set_on(*it);
    }
    working[std::string(row.key)] = on;
  }
  if (cfg.is_object() && cfg.contains("nguong_an_dan"))
    working["nguong_an_dan"] = cfg["nguong_an_dan"];
  else
    working["nguong_an_dan"] = 70u;
  return working;
}

void run_pha1_block(const AutoCtx& ctx, const Json& cfg) {
  const Json working = pha1_working(cfg);
  bool any = false;
  for (const SwitchRow& row : kPha1Switches) any = any || working[std::string(row.key)].get<bool>();
  if (!any) return;

  ctx_log(ctx, "— Bắt đầu 1 vòng auto —");
  if (const Result<JsonPtr> fetched = ctx_fetch_player(ctx); !fetched) {
    ctx_log(ctx, "Không đọc được hồ sơ: " + fetched.error().message);
    return;
  }
  for (std::size_t i = 0; i < kPha1Switches.size(); ++i)
    if (working[std::string(kPha1Switches[i].key)].get<bool>()) kPha1Tasks[i](ctx, working);
  ctx_log(ctx, "— Xong vòng —");
}

}  // namespace omra
