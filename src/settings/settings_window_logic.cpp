/*
 * Works out the settings window's derived values: the generals the pickers offer, what a save
 * writes, and whether the working copy holds edits. The save and the edit check share kRefreshed,
 * the three members the overview refresh writes. settings_to_save swaps in the stored value of
 * each of those members that the editors left as loaded. settings_edited ignores those members
 * entirely. Each picker label fills kGeneralLabel with a general's display name and level.
 */
#include "settings/settings_window.h"

#include <string>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "data/unicode_text.h"
#include "toolkit/format.h"

namespace omra {
namespace {

// "gioi" takes priority over "gender". An element that is not an object, or has neither member,
// counts as 1.
std::int64_t gender_of(const Json& e) {
  if (e.is_object()) {
    if (e.contains("gioi")) return json_i64(e, "gioi");
    if (e.contains("gender")) return json_i64(e, "gender");
  }
  return 1;
}

GeneralChoices choices_from(const Json& list, std::string_view name_key, std::string_view level_key,
                            std::int64_t level_add) {
  GeneralChoices out;
  for (const Json& e : list) {
    // sat_add keeps a level at the int64 limit from wrapping. The player's list passes 1, so a
    // "level" of 4 is shown as cấp 5.
    const std::int64_t level = sat_add(json_i64(e, level_key), level_add);
    out.push_back({fill_template(settings_text::kGeneralLabel,
                                 {display_text(json_string(e, name_key)), std::to_string(level)}),
                   json_i64(e, "gi"), json_i64(e, "icon"), gender_of(e)});
  }
  return out;
}

// The members the overview refresh writes.
constexpr const char* kRefreshed[] = {"tuong_ds", "nha_cap", "nha_dang"};

Json without_refreshed(const Json& cfg) {
  Json copy = cfg;
  if (copy.is_object())
    for (const char* key : kRefreshed) copy.erase(key);
  return copy;
}

// A value that is not an object counts as lacking every key. So absent from both counts as the
// same, and so does present in both with json_equal values.
bool same_member(const Json& a, const Json& b, const char* key) {
  const bool in_a = a.is_object() && a.contains(key);
  const bool in_b = b.is_object() && b.contains(key);
  return in_a == in_b && (!in_a || json_equal(a[key], b[key]));
}

}  // namespace

GeneralChoices general_choices(const Json& working, const Json* player, const Json& builtin) {
  const Json& own = json_member(working, "tuong_ds");
  if (own.is_array() && !own.empty()) return choices_from(own, "ten", "cap", 0);
  if (player != nullptr) {
    const Json& generals = json_member(*player, "generals");
    if (generals.is_array() && !generals.empty()) return choices_from(generals, "name", "level", 1);
  }
  return builtin.is_array() ? choices_from(builtin, "ten", "cap", 0) : GeneralChoices{};
}

Json settings_to_save(const Json& working, const Json& loaded, const Json& stored) {
  Json out = working;
  if (!out.is_object()) return out;
  for (const char* key : kRefreshed) {
    // If "nha_cap" was loaded as [1] and is still [1], a stored [1,2] replaces it. If the stored
    // object lacks "nha_cap", it is erased from the save.
    if (!same_member(working, loaded, key)) continue;
    if (stored.is_object() && stored.contains(key)) {
      out[key] = stored[key];
    } else {
      out.erase(key);
    }
  }
  return out;
}

bool settings_edited(const Json& working, const Json& saved) {
  return !json_equal(without_refreshed(working), without_refreshed(saved));
}

}  // namespace omra
