/*
 * Decides what the pickers read from stored values and what they show. Slot ids come from slot_id,
 * lists are padded or cut by fit_slots, and only filled slots are written back, as json_int
 * integers.
 */
#include "settings/pickers.h"

#include <cstddef>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/names.h"
#include "settings/json_int.h"

namespace omra {

std::int64_t slot_id(const Json& element) {
  // number_i64 turns integers and doubles into int64, saturating. Strings, null and other kinds
  // become -1, the empty slot.
  return element.is_number() ? number_i64(element) : -1;
}

std::int64_t slots_per_entry(const Json& descriptor) {
  const Json& v = json_member(descriptor, "toiDa");
  // An unsigned value above kI64Max, a negative integer or a double such as 3.0 all fall to 5. A
  // stored 0 gives no slots.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kI64Max))
    return static_cast<std::int64_t>(v.get<std::uint64_t>());
  if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= 0)
    return v.get<std::int64_t>();
  return 5;
}

void fit_slots(std::vector<std::int64_t>& slots, std::int64_t count) {
  // Growing pads with -1; for example, [4] with a count of 3 becomes [4,-1,-1].
  slots.resize(static_cast<std::size_t>(count), -1);
}

std::vector<std::int64_t> slots_from_value(const Json& value, std::int64_t count) {
  std::vector<std::int64_t> slots;
  if (value.is_array())
    for (const Json& e : value) slots.push_back(slot_id(e));
  fit_slots(slots, count);
  return slots;
}

Json stored_slots(const std::vector<std::int64_t>& slots) {
  Json out = Json::array();
  for (const std::int64_t id : slots)
    if (id >= 0) out.push_back(json_int(id));
  return out;
}

std::optional<std::size_t> selected_option(const ChoiceOptions& options, const Json& current) {
  for (std::size_t i = 0; i < options.size(); ++i)
    if (json_equal(options[i].value, current)) return i;
  return std::nullopt;
}

Shown choice_shown(const ChoiceOptions& options, const Json& current) {
  if (const auto i = selected_option(options, current))
    return {options[*i].label, options[*i].image};
  // A value that no option matches is shown as its JSON text, without a portrait.
  return {dump_json(current), std::nullopt};
}

Shown general_shown(const GeneralChoices& generals, std::int64_t slot) {
  if (slot < 0) return {std::string(slot_text::kEmpty), std::nullopt};
  for (const GeneralChoice& g : generals)
    if (g.gi == slot) return {g.label, make_image_key(g.gioi, g.icon)};
  // A non-negative id that no listed general has is shown through unknown_id_text.
  return {unknown_id_text(slot), std::nullopt};
}

}  // namespace omra
