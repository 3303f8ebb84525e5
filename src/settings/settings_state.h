#pragma once
// The settings window's per-frame values: the generals the pickers offer and whether closing
// would drop edits.

#include <string_view>

#include "data/json.h"
#include "settings/choices.h"

namespace omra {

namespace settings_text {
inline constexpr std::string_view kGeneralLabel = "{} · cấp {}";
inline constexpr std::string_view kSaved = "Đã lưu cài đặt của {}.";
inline constexpr std::string_view kDiscarded = "Đã đóng Cài đặt của {} — thay đổi chưa lưu đã huỷ.";
}  // namespace settings_text

// From the first non-empty of: the working copy's "tuong_ds" ("ten", "cap"), the player's
// "generals" ("name", "level" + 1), the built-in list ("ten", "cap"; used even when empty).
GeneralChoices general_choices(const Json& working, const Json* player, const Json& builtin);

// What a save stores: the working copy, except that each of "tuong_ds", "nha_cap" and "nha_dang"
// that the editors left as loaded takes the stored value (the overview refresh may have written
// fresher lists since the window loaded its copy). A member counts as changed when it differs
// from `loaded` in value or presence.
Json settings_to_save(const Json& working, const Json& loaded, const Json& stored);

// True when the two settings objects differ in anything but the members the overview refresh
// writes ("tuong_ds", "nha_cap", "nha_dang").
bool settings_edited(const Json& working, const Json& saved);

}  // namespace omra
