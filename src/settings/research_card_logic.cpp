/*
 * Converts the research card's "p2_tech" member to a list of ids and back. selected_techs reads
 * the stored ids, toggle_tech edits that list as boxes change, and store_techs writes it back
 * sorted by tech_rank, which is a row's position in kTechTable. tech_level reads the account's
 * level for one row.
 */
#include "settings/research_card.h"

#include <algorithm>
#include <string>

#include "data/json_fields.h"
#include "settings/json_int.h"

namespace omra {

// A linear scan over the 18 rows, so known ids rank 0 to 17 and 99 sorts any other id after them.
// For example, id 36 ranks 7, after id 38 at rank 6.
std::size_t tech_rank(std::int64_t id) {
  for (std::size_t i = 0; i < kTechTable.size(); ++i)
    if (kTechTable[i].id == id) return i;
  return 99;
}

std::vector<std::int64_t> selected_techs(const Json& working) {
  const Json& stored = json_member(working, "p2_tech");
  // An empty array stays empty; the default applies only when the member is not an array.
  if (!stored.is_array()) return {31, 32, 33, 34};
  std::vector<std::int64_t> ids;
  for (const Json& e : stored) {
    // Unsigned values above INT64_MAX are dropped instead of wrapping to a negative id. Floats,
    // strings and other elements are skipped.
    if (e.is_number_unsigned()) {
      if (e.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        ids.push_back(static_cast<std::int64_t>(e.get<std::uint64_t>()));
    } else if (e.is_number_integer()) {
      ids.push_back(e.get<std::int64_t>());
    }
  }
  return ids;
}

void sort_by_tech_order(std::vector<std::int64_t>& ids) {
  // Being stable keeps equal ranks in stored order, so duplicates and all unknown ids (rank 99)
  // keep their order: {50, 36, 31} becomes {31, 36, 50}.
  std::stable_sort(ids.begin(), ids.end(),
                   [](std::int64_t a, std::int64_t b) { return tech_rank(a) < tech_rank(b); });
}

void toggle_tech(std::vector<std::int64_t>& selected, std::int64_t id, bool ticked) {
  if (ticked) {
    // Ticking an id that is already present appends a second copy; clearing it later removes both.
    selected.push_back(id);
  } else {
    std::erase(selected, id);
  }
}

// The list is taken by value, so the sort does not reorder the caller's list.
void store_techs(Json& working, std::vector<std::int64_t> selected) {
  sort_by_tech_order(selected);
  Json out = Json::array();
  for (const std::int64_t id : selected) out.push_back(json_int(id));
  working["p2_tech"] = std::move(out);
}

std::int64_t tech_level(const Json* player, std::int64_t id) {
  if (player == nullptr) return 0;
  const Json& levels = json_member(*player, "availableTechnologies");
  if (!levels.is_object()) return 0;
  // The key is the id in decimal; 31 looks up "31".
  return json_i64(levels, std::to_string(id));
}

}  // namespace omra
