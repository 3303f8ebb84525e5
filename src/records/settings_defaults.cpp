/*
 * Builds a complete settings object for one account from its stored one, keeping each stored
 * member or putting a default in its place. The "ts" member is rebuilt from the task catalogue.
 * Each task code gets its stored entry or the result of the `defaults` callback, so stored "ts"
 * members whose code is not in the catalogue are dropped. Most other members are kept whatever
 * their kind through kept_or. "chon", "troops" and "sell" are kept only when they have the
 * expected kind. The one-argument overload passes the game's catalogue and default_params.
 */
#include "records/settings_defaults.h"

#include <string>

#include "data/game_data.h"
#include "data/json_fields.h"

namespace omra {
namespace {

// The input's member when present (any kind), else the fallback.
Json kept_or(const Json& input, std::string_view key, Json fallback) {
  // A non-object input, such as null or an array, is not searched and always gives the fallback.
  if (input.is_object()) {
    auto it = input.find(key);
    if (it != input.end()) return *it;
  }
  return fallback;
}

}  // namespace

Json default_p2_tech() {
  // Unsigned, the form the JSON reader gives non-negative integers, so a saved and re-read
  // default compares equal to a fresh one.
  return Json::array({31u, 32u, 33u, 34u});
}

Json normalize_cfg(const Json& input, const Json::array_t& catalogue,
                   Json (*defaults)(const std::string& code)) {
  const Json& chon = json_member(input, "chon");
  const Json& ts_in = json_member(input, "ts");
  const Json& troops = json_member(input, "troops");
  const Json& sell = json_member(input, "sell");

  Json ts = Json::object();
  for (const Json& task : catalogue) {
    const std::string code = json_string(task, "ma");
    auto it = ts_in.is_object() ? ts_in.find(code) : ts_in.end();
    // is_object is tested again so that the iterator is compared only when find actually ran. A
    // task missing from "ts", or any task when "ts" is not an object, takes defaults(code).
    if (ts_in.is_object() && it != ts_in.end()) {
      ts[code] = *it;
    } else {
      ts[code] = defaults(code);
    }
  }

  Json out = Json::object();
  out["chon"] = chon.is_object() ? chon : Json::object();
  out["xu"] = kept_or(input, "xu", Json::object());
  out["ts"] = std::move(ts);
  out["vars"] = kept_or(input, "vars", Json::object());
  // A stored "troops" that is not a string, such as a number, is replaced by kDefaultTroops rather
  // than kept.
  out["troops"] = troops.is_string() ? troops : Json(std::string(kDefaultTroops));
  out["sell"] = sell.is_string() ? sell : Json("");
  // The threshold is stored unsigned, the same number form as default_p2_tech, so a re-read
  // default compares equal.
  out["nguong_an_dan"] =
      kept_or(input, "nguong_an_dan", Json(static_cast<std::uint64_t>(kDefaultAppeaseThreshold)));
  out["tuong_ds"] = kept_or(input, "tuong_ds", Json::array());
  out["p2_tech"] = kept_or(input, "p2_tech", default_p2_tech());
  out["nha_cap"] = kept_or(input, "nha_cap", Json::object());
  out["nha_dang"] = kept_or(input, "nha_dang", Json::array());
  // There is no default here, so the output has "tao_nv" only when the input object has it.
  if (input.is_object()) {
    auto it = input.find("tao_nv");
    if (it != input.end()) out["tao_nv"] = *it;
  }
  return out;
}

Json normalize_cfg(const Json& input) {
  return normalize_cfg(input, VIEC_LIST(), &default_params);
}

}  // namespace omra
