/*
 * Runs the Pha 4 military and world checks: each block runs when its vars flag is on, queries one
 * command and logs counts read by the pha4_readers helpers. The map NPC block is the only one that
 * may send an action, a refresh of tile 0. It does so only when the refresh flag is also on and
 * the reply reports a free refresh count above zero.
 */
#include <string>

#include "checks/drivers.h"
#include "checks/pha4_readers.h"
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

void map_npc(const AutoCtx& ctx, const Json& vars) {
  const Json reply = query_action(ctx, ctx_command_name(ctx, "map_npc"), Json::object());
  // Empty when the reply has no numeric count, which also prevents the refresh below.
  const std::optional<std::int64_t> free = npc_free_refreshes(reply);
  std::string line = "  · NPC bản đồ: " + std::to_string(npc_tile_count(reply)) + " ô NPC";
  // The free count appears in the line only when one was found.
  if (free) line += ", còn " + std::to_string(*free) + " lượt làm mới free";
  ctx_log(ctx, line);
  // A refused refresh is tried again next round, while the count stays above 0.
  if (on(vars, "p4_mapnpc_refresh") && free && *free > 0)
    (void)run_action(ctx, ctx_command_name(ctx, "map_npc_refresh"), Json{{"index", 0}},
                     "NPC bản đồ: làm mới ô 0 (free)");
}

}  // namespace

void pha4_driver(const AutoCtx& ctx, const Json& vars) {
  ctx_log(ctx, "— Pha 4: Quân sự & thế giới —");
  // Only whether any general exists is needed, and only for the march message.
  const bool has_generals = !player_generals(ctx).empty();

  if (on(vars, "p4_phong_hoa")) {
    const Json reply = query_action(ctx, ctx_command_name(ctx, "beacon_tower"), Json::object());
    ctx_log(ctx, "  · Phong hỏa đài: " + std::to_string(beacon_alert_count(reply)) +
                     " cảnh báo hành quân tới");
  }

  if (on(vars, "p4_mapnpc")) map_npc(ctx, vars);

  if (on(vars, "p4_don_tru")) {
    (void)query_action(ctx, ctx_command_name(ctx, "garrison"), Json::object());
    ctx_log(ctx, "  · Đồn trú: đã kiểm tra đồn trú");
  }

  if (on(vars, "p4_thanh_phu")) {
    const Json reply = query_action(ctx, ctx_command_name(ctx, "sub_city"), Json::object());
    ctx_log(ctx, "  · Thành phụ: " + std::to_string(sub_city_count(reply)) +
                     " thành phụ/mục tiêu — chỉ xem, không thu tô");
  }

  // No march is sent either way; the message only reflects whether generals exist.
  if (on(vars, "p4_hanh_quan")) {
    if (has_generals)
      ctx_log(ctx, "  · Hành quân/farm đất: chưa cấu hình đích — không gửi đạo quân nào");
    else
      ctx_log(ctx, "  · Hành quân/farm đất: chưa có tướng — bỏ qua (mọi đạo đều cần tướng dẫn)");
  }
}

}  // namespace omra
