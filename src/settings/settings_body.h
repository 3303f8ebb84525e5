#pragma once
// The scrolling middle of the settings window: the cards of the chosen section.

#include "app/app_state.h"
#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

void settings_body_ui(AppState& app, Json& working, const GeneralChoices& generals,
                      const Json* player, const SettingsData& data);

}  // namespace omra
