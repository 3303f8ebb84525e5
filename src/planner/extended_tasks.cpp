#include "planner/extended_tasks.h"

#include <array>
#include <optional>
#include <utility>

#include "client/client_error.h"
#include "data/game_data.h"
#include "data/json_fields.h"
#include "engine/appease.h"
#include "engine/gateway.h"
#include "engine/names.h"
#include "engine/pha1_tasks.h"
#include "engine/truth.h"
#include "planner/auto_develop.h"
#include "planner/city_context.h"
#include "planner/healing.h"
#include "records/settings_defaults.h"

namespace omra {
namespace {

static_assert(kTroopTable.front().name == "Trường Kích Binh");

// The gifts still waiting, and two looks at features the game has no claim command for.
void missing_gifts(const AutoCtx& ctx, const Json& params) {
  if (switch_on(params, "diemDanh")) checkin_task(ctx);
  if (switch_on(params, "quaMoiNgay")) {
    daily_gifts_task(ctx);
    online_gifts_task(ctx);
  }
  if (switch_on(params, "phucLoi")) welfare_task(ctx);
  if (switch_on(params, "vuotDau")) {
    const Json state = query_action(ctx, ctx_command_name(ctx, "challenge_state"), Json::object());
    if (state.is_object()) {
      std::string message = json_string(state, "message");
      if (message.empty()) message = "đã kiểm tra";
      ctx_log(ctx, "  · Vượt đấu: " + message);
    }
  }
  if (switch_on(params, "buaCom")) {
    const Json state =
        query_action(ctx, ctx_command_name(ctx, "stamina_meal_state"), Json::object());
    if (state.is_object())
      ctx_log(ctx, "  · Bữa cơm hoạt lực: đã kiểm tra — nhận bữa qua Pha 1 khi tới mốc");
  }
  if (switch_on(params, "ruongBang")) mail_task(ctx);
}

enum class Switched { yes, refused, reply_lost };

Switched switch_city(const AutoCtx& ctx, std::int64_t city_id, const std::string& label) {
  const Result<Json> r = run_action_result(ctx, ctx_command_name(ctx, "city_switch"),
                                           Json{{"cityId", city_id}}, label);
  if (r) return Switched::yes;
  return r.error().kind == ErrorKind::lost_write ? Switched::reply_lost : Switched::refused;
}

// The city the server has selected, from a fresh read of the player; none when the read fails
// or its reply carries no player.
std::optional<std::int64_t> server_city(const AutoCtx& ctx) {
  const Result<JsonPtr> fetched = ctx_fetch_player(ctx);
  if (!fetched || !*fetched) return std::nullopt;
  // The merged copy: a reply may list the member as unchanged rather than send it.
  return json_i64(*ctx_player(ctx), "currentCityId");
}

// Appeasement and healing in every city, each with the city selected first; a city the server
// will not select is left out. The city that was current at the start is selected again at the
// end.
void every_city(const AutoCtx& ctx, const Json& params) {
  // A snapshot: the switches below replace the cached player, never this one.
  const JsonPtr start_player = ctx_player(ctx);
  const std::int64_t start = json_i64(*start_player, "currentCityId");
  // The city the server has selected; none once a lost switch could not be read back.
  std::optional<std::int64_t> selected = start;
  bool any_reply_lost = false;
  const Json& cities = json_member(*start_player, "cities");
  if (cities.is_array()) {
    for (const Json& city : cities) {
      const std::int64_t id = json_i64(city, "cityId");
      if (selected != id) {
        switch (switch_city(ctx, id, "Nội chính mọi thành: chuyển " + json_string(city, "name"))) {
          case Switched::yes:
            selected = id;
            break;
          case Switched::refused:
            // The server stays where it was: the work would land on that city a second time,
            // so this city is skipped and the next one compares with the old one.
            continue;
          case Switched::reply_lost:
            // The switch may or may not have been made: the server says which city it holds.
            any_reply_lost = true;
            selected = server_city(ctx);
            if (selected != id) continue;
            break;
        }
      }
      // The fixed threshold, not the account's own: this task is its own setting.
      if (switch_on(params, "anDan")) appease_task(ctx, kDefaultAppeaseThreshold);
      if (switch_on(params, "chuaThuong")) heal_task(ctx);
    }
  }
  if (start == 0) return;
  // After a lost reply the cached city may not be the server's; an unknown one is switched back.
  const std::optional<std::int64_t> now =
      any_reply_lost ? server_city(ctx) : json_i64(*ctx_player(ctx), "currentCityId");
  if (now != start) switch_city(ctx, start, "Nội chính mọi thành: trả về thành chính");
}

Json develop_vars(Json targets) {
  return Json{{"p2_muc_tieu_linh", std::move(targets)}};
}

void develop(const AutoCtx& ctx, const Json&) {
  auto_develop(ctx, develop_vars(Json::object()));
}

void train_spearmen(const AutoCtx& ctx, const Json& params) {
  Json targets = Json::object();
  targets[std::to_string(kTroopTable.front().id)] = training_target(params);
  auto_develop(ctx, develop_vars(std::move(targets)));
}

void coin_mine_notice(const AutoCtx& ctx, const Json&) {
  ctx_log(ctx,
          "  ! Mỏ Xu: server không mở lệnh gốc riêng ngoài hệ Trợ thủ (đã rà catalog 330 lệnh) — "
          "việc này chỉ chạy được qua hệ Trợ thủ của game tool không giả lập được. Các việc mở "
          "rộng còn lại chạy bình thường.");
}

using TaskWork = void (*)(const AutoCtx& ctx, const Json& params);

constexpr std::array<std::pair<std::string_view, TaskWork>, 6> kWork{{
    {"qua_thieu", missing_gifts},
    {"noi_chinh_moi", every_city},
    {"xay_dung", develop},
    {"nghien_cuu", develop},
    {"luyen_linh", train_spearmen},
    {"dao_mo_xu", coin_mine_notice},
}};

}  // namespace

Json extended_task_params(const Json& cfg, const std::string& code) {
  const Json& ts = json_member(cfg, "ts");
  if (ts.is_object())
    if (const auto it = ts.find(code); it != ts.end()) return *it;
  return default_params(code);
}

std::string extended_task_name(const Json::array_t& catalogue, std::string_view code) {
  for (const Json& entry : catalogue) {
    const Json& ma = json_member(entry, "ma");
    if (ma.is_string() && ma.get_ref<const std::string&>() == code)
      return json_string(entry, "ten");
  }
  return std::string(code);
}

std::int64_t training_target(const Json& params) {
  if (params.is_object() && params.contains("me")) return json_i64(params, "me");
  return kDefaultTrainingTarget;
}

void run_extended_task(const AutoCtx& ctx, const std::string& code, const Json& cfg) {
  const Json params = extended_task_params(cfg, code);
  ctx_log(ctx,
          "— Việc mở rộng (chạy bằng lệnh gốc): " + extended_task_name(VIEC_LIST(), code) + " —");
  for (const auto& [task, work] : kWork)
    if (task == code) work(ctx, params);
}

}  // namespace omra
