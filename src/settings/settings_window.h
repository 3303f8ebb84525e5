#pragma once
// The per-account settings window: its frame (section buttons, body, footer) and the frame
// step that loads, shows, saves and closes it.

#include <cstddef>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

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

// The window's whole content.
void settings_window_ui(AppState& app, Json& working, const GeneralChoices& generals,
                        const Json* player, bool& save, bool& close, const SettingsData& data);
// The section buttons: the game data's groups, then "Thu Thập".
void settings_sections_ui(const Json::array_t& groups, std::string& section);
// "💾 Lưu cài đặt" and "Đóng".
void settings_buttons_ui(bool& save, bool& close);

}  // namespace omra
