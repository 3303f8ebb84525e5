/*
 * Reads the task selection from the settings' "chon" object and splits it into assistant and
 * extended lists, keeping order.
 */
#include "engine/selection.h"

#include "engine/truth.h"

namespace omra {

std::vector<std::string> selected_tasks(const Json& cfg) {
  std::vector<std::string> out;
  const Json& chon = json_member(cfg, "chon");
  if (!chon.is_object()) return out;
  for (const auto& [code, value] : chon.items())
    if (set_on(value)) out.push_back(code);
  return out;
}

TaskSplit split_tasks(const std::vector<std::string>& selected,
                      bool (*is_extended)(std::string_view code)) {
  TaskSplit split;
  for (const std::string& code : selected)
    (is_extended(code) ? split.extended : split.assistant).push_back(code);
  return split;
}

}  // namespace omra
