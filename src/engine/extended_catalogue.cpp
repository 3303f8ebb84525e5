/*
 * Picks the extended-task codes out of a task catalogue. The built-in catalogue's list is built
 * once and lives for the whole process, and lookups scan it in order.
 */
#include "engine/extended_catalogue.h"

#include <algorithm>

#include "data/game_data.h"

namespace omra {

std::vector<std::string> extended_codes_in(const Json& catalogue) {
  std::vector<std::string> codes;
  if (!catalogue.is_array()) return codes;
  for (const Json& entry : catalogue) {
    const Json& tp = json_member(entry, "tp");
    const Json& code = json_member(entry, "ma");
    // Only the boolean true counts, so a "tp" of 1 or "yes" is skipped, as is a non-string "ma".
    if (tp.is_boolean() && tp.get<bool>() && code.is_string())
      codes.push_back(code.get<std::string>());
  }
  return codes;
}

const std::vector<std::string>& extended_task_codes() {
  // Never destroyed: a detached worker may still run a round while the program
  // exits.
  static const auto& codes = *new std::vector<std::string>(extended_codes_in(Json(VIEC_LIST())));
  return codes;
}

bool is_extended_task(std::string_view code) {
  const auto& codes = extended_task_codes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace omra
