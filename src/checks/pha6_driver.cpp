/*
 * Runs the Pha 6 economy and guild checks: each block runs when its vars flag is on, sends only
 * queries and logs that it looked. The market block needs a market building in the current city.
 * The guild block needs player_guild to find a guild in the player snapshot read at the start. The
 * contract and event-panel blocks query unconditionally.
 */
#include <string>

#include "checks/building_types.h"
#include "checks/drivers.h"
#include "checks/pha6_readers.h"
#include "data/json_fields.h"
#include "engine/gateway.h"
#include "engine/truth.h"
#include "planner/city_context.h"
#include "records/auto_ctx.h"

namespace omra {
namespace {

bool on(const Json& vars, const char* key) {
  return flag_on(json_member(vars, key));
}

// The query's reply and any failure are dropped.
void check(const AutoCtx& ctx, std::string_view role) {
  (void)query_action(ctx, ctx_command_name(ctx, role), Json::object());
}

}  // namespace

void pha6_driver(const AutoCtx& ctx, const Json& vars) {
  ctx_log(ctx, "— Pha 6: Kinh tế & bang —");
  const JsonPtr player = ctx_player(ctx);

  if (on(vars, "p6_cho")) {
    if (has_building_type(ctx_current_city(ctx), kMarketType)) {
      // Both market queries are sent, in this order.
      check(ctx, "market_first");
      check(ctx, "market_second");
      ctx_log(ctx, "  · Chợ/sàn: đã kiểm tra chợ — không mua theo ngưỡng giá");
    } else {
      ctx_log(ctx, "  · Chợ/sàn: chưa xây Chợ (16) nên server chưa mở chợ — bỏ qua");
    }
  }

  if (on(vars, "p6_hop_dong")) {
    check(ctx, "merchant_contract");
    ctx_log(ctx, "  · Hợp đồng thương nhân: đã kiểm tra hợp đồng");
  }

  if (on(vars, "p6_bang")) {
    if (const std::optional<Json> guild = player_guild(*player)) {
      check(ctx, "guild");
      // The guild value is logged as JSON text.
      ctx_log(ctx, "  · Bang hội: " + dump_json(*guild) + " — đã kiểm tra, không đóng góp");
    } else {
      ctx_log(ctx, "  · Bang hội: chưa vào bang — đóng góp/kỹ năng bang bỏ qua");
    }
  }

  if (on(vars, "p6_su_kien_panel")) {
    check(ctx, "event_panel");
    ctx_log(ctx, "  · Panel sự kiện: đã kiểm tra — không nhận/đổi thưởng mốc");
  }
}

}  // namespace omra
