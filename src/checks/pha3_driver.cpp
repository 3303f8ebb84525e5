/*
 * Runs the Pha 3 checks for generals and equipment; each block runs only when its vars flag is on
 * and reports through ctx_log. The generals list and the player snapshot are read once at the
 * start and shared by the blocks, so sales are planned from the bag as it was before any action in
 * this phase. Quick equipment sends one action per general and the sales one per planned sale, and
 * both ignore each result. The machinery, forge and divine-general blocks only query.
 */
#include <string>

#include "checks/building_types.h"
#include "checks/drivers.h"
#include "checks/pha3_sell.h"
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

void quick_equip_all(const AutoCtx& ctx, const Json::array_t& generals) {
  // The command name is looked up once and reused for every general.
  const std::string& command = ctx_command_name(ctx, "quick_equip");
  for (const Json& g : generals) {
    const std::int64_t gi = json_i64(g, "gi");
    std::string name = json_string(g, "name");
    // A general without a name is logged by its "gi" number.
    if (name.empty()) name = std::to_string(gi);
    // A refusal is the gateway's line; the next general is still equipped.
    (void)run_action(ctx, command, Json{{"gi", gi}}, "Trang bị nhanh cho tướng " + name);
  }
}

void sell_surplus(const AutoCtx& ctx, const Json& vars, const Json& player) {
  const std::vector<std::string> tokens = sell_token_texts(json_member(vars, "p3_ban_tokens"));
  // An empty whitelist sells nothing rather than everything.
  if (tokens.empty()) {
    ctx_log(ctx, "  · Bán đồ thừa: danh sách trắng trống — bỏ qua (an toàn)");
    return;
  }
  // The static document holds the goods index that maps names to ids.
  const JsonPtr rules = ctx_static_document(ctx);
  const Json& goods_index = json_member(*rules, "goodsIndex");
  // Tokens are matched against folded goods names; unknown or ambiguous tokens are only logged.
  const SellTargets targets = resolve_sell_tokens(tokens, goods_name_index(goods_index));
  if (!targets.unknown.empty())
    ctx_log(ctx, "  ! Bán đồ: không nhận diện được tên/mã: " + join_tokens(targets.unknown));
  const std::string& command = ctx_command_name(ctx, "sell_goods");
  // Each planned sale sends one action with the item's goodsId and num, and a refused sale does
  // not stop the rest.
  for (const Sale& sale : plan_sales(json_member(player, "bag"), targets.ids, goods_index))
    (void)run_action(ctx, command, Json{{"goodsId", sale.goods_id}, {"num", sale.num}},
                     "Bán đồ: " + sale.name);
}

}  // namespace

void pha3_driver(const AutoCtx& ctx, const Json& vars) {
  ctx_log(ctx, "— Pha 3: Tướng & trang bị —");
  // Read once; the equipment, upgrade and divine-general blocks all use this list.
  const Json::array_t generals = player_generals(ctx);
  // The bag as it was when the phase began: a sale's reply must not change what is sold next.
  const JsonPtr player = ctx_player(ctx);

  if (on(vars, "p3_xem_co_khi")) {
    (void)query_action(ctx, ctx_command_name(ctx, "machinery_check"), Json::object());
    ctx_log(ctx, "  · Cơ khí / quan cổ: đã kiểm tra cơ khí và đồ cổ");
  }

  // With no generals, quick equipment and the upgrade report are skipped together.
  if (generals.empty()) {
    ctx_log(ctx, "  · Tướng: chưa có tướng nào — nâng cấp/trang bị/ma trận đều bỏ qua");
  } else {
    if (on(vars, "p3_mac_nhanh")) quick_equip_all(ctx, generals);
    // Only a count is logged; no upgrade action is sent.
    if (on(vars, "p3_nang_cap"))
      ctx_log(ctx, "  · Nâng cấp tướng: " + std::to_string(generals.size()) +
                       " tướng — chỉ báo cáo, không nâng cấp");
  }

  if (on(vars, "p3_ban_do")) sell_surplus(ctx, vars, *player);

  if (on(vars, "p3_lo_ren")) {
    // The forge is queried only when the current city has a building of the forge type.
    if (has_building_type(ctx_current_city(ctx), kForgeType)) {
      (void)query_action(ctx, ctx_command_name(ctx, "forge"), Json::object());
      ctx_log(ctx, "  · Lò rèn: đã kiểm tra lò rèn");
    } else {
      ctx_log(ctx, "  · Lò rèn: chưa xây Lò rèn (21) — bỏ qua");
    }
  }

  if (on(vars, "p3_than_tuong")) {
    if (generals.empty()) {
      ctx_log(ctx, "  · Thần tướng (TNL training): cần 1 tướng để xem — bỏ qua");
    } else {
      (void)query_action(ctx, ctx_command_name(ctx, "divine_general"),
                         Json{{"gi", json_i64(generals.front(), "gi")}});
      ctx_log(ctx, "  · Thần tướng (TNL training): đã kiểm tra — không học/nâng kỹ năng chiến đấu");
    }
  }
}

}  // namespace omra
