#include "engine/phase_table.h"

#include <atomic>

#include "engine/truth.h"

namespace omra {
namespace {

std::array<std::atomic<PhaseDriver>, kPhasePrefixes.size()>& drivers() {
  // Never destroyed: a detached worker may still run a round while the program exits.
  static auto& table = *new std::array<std::atomic<PhaseDriver>, kPhasePrefixes.size()>{};
  return table;
}

}  // namespace

void plug_phase_driver(std::string_view prefix, PhaseDriver driver) {
  for (std::size_t i = 0; i < kPhasePrefixes.size(); ++i)
    if (kPhasePrefixes[i] == prefix) drivers()[i].store(driver);
}

PhaseDriver phase_driver(std::size_t index) {
  if (index >= kPhasePrefixes.size()) return nullptr;
  return drivers()[index].load();
}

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

void run_phase_drivers(const AutoCtx& ctx, const Json& vars) {
  for (std::size_t i = 0; i < kPhasePrefixes.size(); ++i) {
    if (!phase_due(vars, kPhasePrefixes[i])) continue;
    if (const PhaseDriver driver = phase_driver(i)) driver(ctx, vars);
  }
}

}  // namespace omra
