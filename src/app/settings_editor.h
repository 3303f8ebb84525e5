#pragma once
// The settings editor: which account the settings window shows, the working copy of its
// settings and the editor's own texts, kept between frames. The registry opens it on an
// account; the settings window edits, reloads and closes it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

// The section a freshly opened editor shows.
inline constexpr std::string_view kOpenSection = "hn";

// The editor's copy of one account's settings, kept between frames.
struct SettingsDraft {
  // Account tag "user@server" it was loaded for.
  std::string tag;
  // The copy the editors change.
  Json working;
  // The settings as loaded or last saved: tells which members the editors changed themselves.
  Json loaded;
};

struct SettingsEditor {
  // The account at this index is open in the editor; past the end of the list, the window
  // waits until an account is there again.
  std::optional<std::size_t> settings_account;
  // Tag of the account the editor was loaded for.
  std::optional<std::string> settings_label;
  std::optional<SettingsDraft> settings_draft;
  std::string settings_section = std::string(kOpenSection);
  // Texts of the "troops" and "sell" fields.
  std::string troops_text;
  std::string sell_text;
  // Texts of the task cards' text fields, by field.
  std::map<std::string, std::string> edit_texts;
  // The building each building list's add box has chosen.
  std::map<std::string, std::int64_t> building_add_choice;

  // Opens the editor on the account at `index`, at its first section.
  void open(std::size_t index);
  // Loads that account's settings: a new draft, the two list texts from it and the label; the
  // kept field texts are dropped, the add boxes' choices kept.
  void load(const std::string& tag, Json cfg);
  // No account open: the window closes and its unsaved edits are gone.
  void close();
};

}  // namespace omra
