#pragma once
// The editors of the two list parameters of a task card: teams of generals ("doi") and the
// ordered building list with target levels ("dsNha").

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

void team_list_ui(Json& working, std::string_view task, std::string_view key,
                  const Json& descriptor, const Json& current, const GeneralChoices& generals,
                  const SettingsData& data);

// Reads and stores the list under "dsNha" whatever the descriptor's key.
void building_list_ui(Json& working, std::string_view task, const Json& descriptor,
                      std::map<std::string, std::int64_t>& building_add_choice,
                      const SettingsData& data);

}  // namespace omra
