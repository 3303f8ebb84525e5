#pragma once
// General slots and what the two pickers show: slot ids read from stored values, the slot
// count of a descriptor, the stored form, and the shown text of a choice or a general.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/json.h"
#include "settings/choices.h"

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
  std::optional<ImageKey> portrait;
};
// A list choice: the matching option's label and portrait, else the value's JSON text.
Shown choice_shown(const ChoiceOptions& options, const Json& current);
// A general slot: "— trống —" when empty, the general's label and portrait, else "#{id}".
Shown general_shown(const GeneralChoices& generals, std::int64_t slot);

}  // namespace omra
