#pragma once
// One catalogue task's card: header switches, description, one-line parameter rows, then the
// larger parameter editors.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

struct TaskCardState {
  std::map<std::string, std::string>& edit_texts;
  std::map<std::string, std::int64_t>& building_add_choice;
};

void task_card_ui(Json& working, std::string_view task_key, const Json& task,
                  const GeneralChoices& generals, TaskCardState state, const SettingsData& data);

}  // namespace omra
