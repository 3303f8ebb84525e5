/*
 * Builds the phase variables object from the account settings: every Pha 2 to Pha 6 switch row
 * from the switch tables, the technology list, and the troop and sell texts split into their JSON
 * forms. Both texts go through comma_pieces, and troop names are compared after fold_name against
 * a folded copy of the troop table that is built once.
 */
#include "engine/phase_vars.h"

#include <string>
#include <vector>

#include "data/json_fields.h"
#include "engine/name_fold.h"
#include "engine/names.h"
#include "engine/switches.h"
#include "engine/truth.h"

namespace omra {
namespace {

// Splits on every comma and trims each piece; empty pieces are dropped, so "a, ,b," gives "a" and
// "b" and an empty text gives none.
std::vector<std::string_view> comma_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        trim_space(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (!piece.empty()) pieces.push_back(piece);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

const std::vector<std::string>& folded_troop_names() {
  // Never destroyed: a detached worker may still read it while the program exits.
  static const auto& names = *[] {
    auto* v = new std::vector<std::string>;
    // Indexes follow kTroopTable, which troop_targets relies on when it reads names[i] beside
    // kTroopTable[i].
    for (const TroopRow& row : kTroopTable) v->push_back(fold_name(row.name));
    return v;
  }();
  return names;
}

}  // namespace

Json troop_targets(std::string_view text) {
  Json out = Json::object();
  const auto& names = folded_troop_names();
  for (const std::string_view piece : comma_pieces(text)) {
    std::string_view name = piece;
    std::string_view count = "0";
    // The last colon splits the name from the count, so "Kỵ binh: 10" gives name "Kỵ binh" and
    // count "10"; a piece without a colon keeps the count "0".
    if (const std::size_t colon = piece.rfind(':'); colon != std::string_view::npos) {
      name = trim_space(piece.substr(0, colon));
      count = trim_space(piece.substr(colon + 1));
    }
    const std::string folded = fold_name(name);
    for (std::size_t i = 0; i < kTroopTable.size(); ++i) {
      if (names[i] != folded) continue;
      out[std::to_string(kTroopTable[i].id)] = parse_i64_text(count);
      break;
    }
  }
  return out;
}

Json sell_tokens(std::string_view text) {
  Json out = Json::array();
  for (const std::string_view piece : comma_pieces(text)) out.push_back(std::string(piece));
  return out;
}

Json phase_vars(const Json& cfg) {
  Json out = Json::object();
  const Json& vars = json_member(cfg, "vars");
  for (const SwitchSection& section : kPhaSections) {
    for (const SwitchRow& row : section.rows) {
      bool on = row.default_on;
      if (vars.is_object()) {
        if (const auto it = vars.find(row.key); it != vars.end()) on = set_on(*it);
      }
      out[std::string(row.key)] = on;
    }
  }
  // A present "p2_tech" is copied whatever its kind; only its absence brings in kDefaultTech.
  if (cfg.is_object() && cfg.contains("p2_tech")) {
    out["p2_tech"] = json_member(cfg, "p2_tech");
  } else {
    Json tech = Json::array();
    for (const std::uint64_t id : kDefaultTech) tech.push_back(id);
    out["p2_tech"] = std::move(tech);
  }
  out["p2_muc_tieu_linh"] = troop_targets(json_string(cfg, "troops"));
  out["p3_ban_tokens"] = sell_tokens(json_string(cfg, "sell"));
  return out;
}

}  // namespace omra
