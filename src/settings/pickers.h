#pragma once
// The two drop-down pickers of a task card (list choice and general) and the general slots of
// a "tuong" parameter.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

// The editor of a "chon", "phap", "diem" or "tuong1" row; a click stores the option's value.
void choice_param_ui(const ChoiceOptions& options, const Json& current, Json& working,
                     std::string_view task, std::string_view key, const SettingsData& data);

// A general picker over `slot` (negative = empty); the caller compares the slot to see a
// change.
void id_combo(const std::string& id, const GeneralChoices& generals, std::int64_t& slot,
              const SettingsData& data);

// The slots of a "tuong" parameter; stores the filled slots when one changed.
void general_slots_ui(const Json& descriptor, const Json& current, Json& working,
                      std::string_view task, std::string_view key, const GeneralChoices& generals,
                      const SettingsData& data);

}  // namespace omra
