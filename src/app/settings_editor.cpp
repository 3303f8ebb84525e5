/*
 * Keeps the settings window's state: which account it shows, plus the draft and texts loaded from
 * that account.
 */
#include "app/settings_editor.h"

#include <utility>

namespace omra {

void SettingsEditor::open(std::size_t index) {
  settings_account = index;
  settings_section = std::string(kOpenSection);
}

void SettingsEditor::load(const std::string& tag, Json cfg) {
  // Only text: a number here is no training or sell list.
  const auto text_of = [&](const char* key) {
    const Json& v = json_member(cfg, key);
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  troops_text = text_of("troops");
  sell_text = text_of("sell");
  // Braced members initialise left to right, so `working` gets a copy of cfg before `loaded` takes
  // it by move; both start equal.
  settings_draft = SettingsDraft{tag, cfg, std::move(cfg)};
  edit_texts.clear();
  settings_label = tag;
}

void SettingsEditor::close() {
  settings_account.reset();
  settings_label.reset();
  settings_draft.reset();
}

}  // namespace omra
