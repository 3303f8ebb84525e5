#pragma once
// The two drop-down pickers of a task card (list choice and general) and the general slots of
// a "tuong" parameter. pickers_logic.cpp reads slot ids from stored values and decides what a
// picker shows; pickers.cpp draws the pickers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

namespace slot_text {
inline constexpr std::string_view kEmpty = "— trống —";
inline constexpr std::string_view kUnknownId = "#{}";
}  // namespace slot_text

// A stored element as a general id: integers as they are (saturating), a double truncated and
// saturated (NaN 0); anything else -1, the empty slot.
std::int64_t slot_id(const Json& element);

// "toiDa": an integer from 0 up, else 5.
std::int64_t slots_per_entry(const Json& descriptor);

// One slot per element of an array value (no slots otherwise), cut or padded with -1.
std::vector<std::int64_t> slots_from_value(const Json& value, std::int64_t count);
// Cut or padded with -1 to `count`.
void fit_slots(std::vector<std::int64_t>& slots, std::int64_t count);
// The ids of the filled slots, in order, as integers.
Json stored_slots(const std::vector<std::int64_t>& slots);

// The first option whose value equals `current` (strict equality), or none.
std::optional<std::size_t> selected_option(const ChoiceOptions& options, const Json& current);

struct Shown {
  std::string text;
  std::optional<ImageKey> image;
};
// A list choice: the matching option's label and portrait, else the value's JSON text.
Shown choice_shown(const ChoiceOptions& options, const Json& current);
// A general slot: "— trống —" when empty, the general's label and portrait, else "#{id}".
Shown general_shown(const GeneralChoices& generals, std::int64_t slot);

// Drawing.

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
