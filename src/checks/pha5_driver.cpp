/*
 * Runs the Pha 5 activity checks: each block runs when its vars flag is on, sends only reads and
 * logs what the pha5_readers helpers take from the replies. Most reads go through query_action and
 * ignore failure. The event and national-war reads use ctx_command_result so that their failure
 * message is logged. The cross-server state is fetched with a plain HTTP GET from the client's
 * endpoints. Whether generals exist only decides the skip message for the climb and dungeon-fight
 * flags.
 */
#include <string>

#include "checks/drivers.h"
#include "checks/pha5_readers.h"
#include "client/commands.h"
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

// A read that reports its own failure: only whether it succeeded matters.
void state_read(const AutoCtx& ctx, std::string_view role, const Json& args,
                const std::string& ok_line, std::string_view failed_prefix) {
  // The role is first mapped to the account's command name.
  const Result<Json> r = ctx_command_result(ctx, ctx_command_name(ctx, role), args);
  if (r)
    ctx_log(ctx, ok_line);
  else
    ctx_log(ctx, std::string(failed_prefix) + r.error().message);
}

void cross_server(const AutoCtx& ctx) {
  // Unlike the other reads, this one calls the HTTP client directly instead of a game command, so
  // ctx.client must be set.
  const Result<Json> r = http_get(*ctx.client, ctx.client->endpoints->path("cross_server_state"));
  if (r)
    ctx_log(ctx, "  · KvK liên server: " + cross_server_text(*r) + " (chỉ đọc)");
  else
    ctx_log(ctx, "  ! KvK: " + r.error().message);
}

}  // namespace

void pha5_driver(const AutoCtx& ctx, const Json& vars) {
  ctx_log(ctx, "— Pha 5: Hoạt động —");
  const bool has_generals = !player_generals(ctx).empty();

  if (on(vars, "p5_thap")) {
    // The tower query always asks with type 1.
    const Json reply = query_action(ctx, ctx_command_name(ctx, "tower"), Json{{"type", 1}});
    ctx_log(ctx, "  · Tháp Phong Thần: đã kiểm tra (tầng hiện tại " +
                     std::to_string(tower_floor(reply)) + ")");
    // Even with generals no climb is sent; only the case with no generals is logged.
    if (on(vars, "p5_thap_danh") && !has_generals)
      ctx_log(ctx, "  · Leo tháp: chưa có tướng — bỏ qua");
  }

  if (on(vars, "p5_bat_chu")) {
    (void)query_action(ctx, ctx_command_name(ctx, "dungeon"), Json::object());
    ctx_log(ctx, "  · Bất Chu Sơn: đã kiểm tra phó bản");
    if (on(vars, "p5_bat_chu_danh") && !has_generals)
      ctx_log(ctx, "  · Đánh Bất Chu Sơn: chưa có tướng — bỏ qua");
  }

  if (on(vars, "p5_ty_vo")) {
    const Json reply = query_action(ctx, ctx_command_name(ctx, "tournament"), Json::object());
    // Nothing is logged when the reply is not an object.
    if (const std::optional<std::string> stage = tournament_stage(reply))
      ctx_log(ctx, "  · Tỷ võ: giai đoạn " + *stage + " — chỉ đọc, không đăng ký");
  }

  if (on(vars, "p5_su_kien"))
    state_read(ctx, "event_state", Json{{"action", "state"}, {"lite", 1}},
               "  · Sự kiện TNL: đã kiểm tra — không nhận thưởng mốc", "  ! Sự kiện TNL: ");

  if (on(vars, "p5_cu_diem")) {
    (void)query_action(ctx, ctx_command_name(ctx, "stronghold"), Json::object());
    ctx_log(ctx, "  · Cứ điểm bang: đã kiểm tra lịch — không đăng ký");
  }

  if (on(vars, "p5_quoc_chien"))
    state_read(ctx, "national_war", Json{{"action", "state"}},
               "  · Quốc chiến TNL: đã kiểm tra — không thực hiện thao tác ghi",
               "  ! Quốc chiến TNL: ");

  if (on(vars, "p5_kvk")) cross_server(ctx);
}

}  // namespace omra
