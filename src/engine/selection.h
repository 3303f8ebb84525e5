#pragma once
// Which tasks the settings select, and which of them the assistant system runs.

#include <string>
#include <vector>

#include "data/json.h"

namespace omra {

// The keys of the settings' "chon" whose values are on under the set rule, in key order.
std::vector<std::string> selected_tasks(const Json& cfg);

struct TaskSplit {
  std::vector<std::string> assistant;
  std::vector<std::string> extended;
};

// Keeps the order; a code is extended when `is_extended` says so.
TaskSplit split_tasks(const std::vector<std::string>& selected,
                      bool (*is_extended)(std::string_view code));

}  // namespace omra
