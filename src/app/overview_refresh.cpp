#include "app/overview_refresh.h"

#include <utility>

#include "client/client.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "records/account.h"

namespace omra {

void apply_overview(Json& cfg, const Json& meta) {
  const Json& tuong = json_member(meta, "tuong");
  if (tuong.is_array() && !tuong.empty()) {
    Json list = Json::array();
    for (const Json& g : tuong) {
      const Json& gi = json_member(g, "gi");
      list.push_back({{"gi", g.is_object() && g.contains("gi") ? gi : Json(0)},
                      {"ten", json_string(g, "ten")},
                      {"cap", json_i64(g, "cap")},
                      {"icon", json_i64(g, "icon")},
                      {"gioi", json_i64(g, "gioi")}});
    }
    cfg["tuong_ds"] = std::move(list);
  }
  if (meta.is_object() && meta.contains("nhaCap")) {
    cfg["nha_cap"] = meta["nhaCap"];
    cfg["nha_dang"] = meta.contains("nhaDang") ? meta["nhaDang"] : Json::array();
  }
}

void refresh_overview(Account& account) {
  const std::shared_ptr<Client> client = account_client(account);
  if (!client) return;
  Result<Json> meta = command_meta(*client, client->endpoints->command("overview"), Json::object());
  if (!meta) return;
  // What the reply brings; without any of the game's lists the settings stay as they are, still
  // shared with other accounts when they were.
  Json lists = Json::object();
  apply_overview(lists, *meta);
  if (lists.empty()) return;
  account.cfg.edit([&](Json& cfg) {
    // A settings object is always an object; a hand-made record that is not stays untouched.
    if (!cfg.is_object()) return;
    for (auto& [key, value] : lists.items()) cfg[key] = std::move(value);
  });
}

void refresh_overview_job(const std::shared_ptr<Account>& account) {
  if (account) refresh_overview(*account);
}

}  // namespace omra
