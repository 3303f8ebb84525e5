#include "engine/phase_table.h"

#include <string>

#include "engine/truth.h"

namespace omra {

bool phase_due(const Json& vars, std::string_view prefix) {
  if (!vars.is_object()) return false;
  // Members are ordered by key, so those with the prefix stand together from lower_bound on.
  const auto& members = vars.get_ref<const Json::object_t&>();
  for (auto it = members.lower_bound(std::string(prefix)); it != members.end(); ++it) {
    if (!std::string_view(it->first).starts_with(prefix)) break;
    if (set_on(it->second)) return true;
  }
  return false;
}

void run_phase_drivers(std::span<const PhaseRow> rows, const AutoCtx& ctx, const Json& vars) {
  for (const PhaseRow& row : rows)
    if (row.driver && phase_due(vars, row.prefix)) row.driver(ctx, vars);
}

}  // namespace omra
