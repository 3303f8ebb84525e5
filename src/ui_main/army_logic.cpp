/*
 * Turns the player's data into the army grid. army_counts sums soldier counts per troop id over
 * all cities, skipping parts that are not arrays or objects; army_cells then walks the troop table
 * in order and builds one labelled cell per troop.
 */
#include "ui_main/army.h"

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/names.h"
#include "toolkit/format.h"

namespace omra {

ArmyCounts army_counts(const Json& player) {
  ArmyCounts counts;
  const Json& cities = json_member(player, "cities");
  if (!cities.is_array()) return counts;
  for (const Json& city : cities) {
    if (!city.is_object()) continue;
    const Json& soldiers = json_member(city, "soldiers");
    if (!soldiers.is_array()) continue;
    for (const Json& s : soldiers) {
      std::int64_t& n = counts[json_i64(s, "soldierId")];
      // Saturating addition, so very large counts stop at the limit instead of wrapping round.
      n = sat_add(n, json_i64(s, "count"));
    }
  }
  return counts;
}

std::vector<ArmyCell> army_cells(const ArmyCounts& counts) {
  std::vector<ArmyCell> cells;
  cells.reserve(kTroopTable.size());
  for (std::size_t i = 0; i < kTroopTable.size(); ++i) {
    const TroopRow& row = kTroopTable[i];
    const auto it = counts.find(static_cast<std::int64_t>(row.id));
    // Troops missing from the counts show 0 with the empty box colour.
    const std::int64_t n = it == counts.end() ? 0 : it->second;
    cells.push_back({fill_template("{}:", {row.name}), group_thousands(n),
                     n >= 1 ? colour::kGreen : colour::kEmptyBox, (i + 1) % kArmyColumns == 0,
                     shorter_forms("{}", {n})});
  }
  return cells;
}

}  // namespace omra
