#pragma once
// The per-account settings window and the frame step that loads, shows, saves and closes it;
// what it holds is drawn by settings_frame.cpp. settings_window_logic.cpp decides the frame's
// values (the generals the pickers offer, what a save stores, whether closing would drop
// edits); settings_window.cpp runs the step and draws the window.

#include <cstddef>
#include <functional>
#include <string_view>

#include "app/app_state.h"
#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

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

// ---- The window

// What the window asks of the rest of the program.
struct SettingsHooks {
  // Loads the account at the index into the editor (the registry's open_account_settings).
  std::function<void(AppState&, std::size_t)> open_account_settings;
  // Writes accounts.json and logs the outcome (the accounts file's save_accounts); whether the
  // file was written.
  std::function<bool(const AppState&)> save_accounts;
};

// Step 9 of the frame: nothing unless an account is open in the editor.
void settings_window_step(AppState& app, const SettingsData& data, const SettingsHooks& hooks);

// The program's hooks: the registry's open_account_settings and the accounts file's
// save_accounts.
SettingsHooks program_settings_hooks();
// settings_window_step with the built-in game data and the program's hooks; the settings step
// that app_main runs each frame.
void settings_frame_step(AppState& app);

}  // namespace omra
