#include "settings/settings_window.h"

#include <imgui.h>

#include <memory>
#include <utility>

#include "app/registry.h"
#include "app/save_accounts.h"
#include "records/account.h"
#include "records/log.h"
#include "settings/settings_frame.h"
#include "toolkit/format.h"
#include "toolkit/window_placement.h"

namespace omra {
namespace {

// Where the main window is large enough; else as large as it.
constexpr float kWindowWidth = 980;
constexpr float kWindowHeight = 620;

void show_window(SettingsEditor& editor, const std::string& tag, Json& working,
                 const GeneralChoices& generals, const Json* player, bool& save, bool& close,
                 const SettingsData& data) {
  // The title shows the account; the fixed part after "###" keeps one window identity.
  const std::string title =
      fill_template(section_text::kWindowTitle, {tag}) + "###omra_settings_window";
  ui::place_inside_main_window(title.c_str(), ImVec2(kWindowWidth, kWindowHeight));
  bool open = true;
  if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse))
    settings_window_ui(editor, working, generals, player, save, close, data);
  ImGui::End();
  if (!open) close = true;
}

}  // namespace

void settings_window_step(AppState& app, const SettingsData& data, const SettingsHooks& hooks) {
  SettingsEditor& editor = app.editor;
  if (!editor.settings_account || *editor.settings_account >= app.accounts.size()) return;
  const std::size_t index = *editor.settings_account;
  const std::shared_ptr<Account> account = app.accounts[index];
  const std::string tag = account_tag(*account);

  if (!editor.settings_label || *editor.settings_label != tag)
    hooks.open_account_settings(app, index);
  if (!editor.settings_draft || editor.settings_draft->tag != tag) {
    Json cfg = clone_account_cfg(*account);
    editor.settings_draft = SettingsDraft{tag, cfg, std::move(cfg)};
  }

  Json working = editor.settings_draft->working;
  const JsonPtr player = account_player(*account);
  const GeneralChoices generals = general_choices(working, player.get(), data.builtin_generals);

  bool save = false;
  bool close = false;
  show_window(editor, tag, working, generals, player.get(), save, close, data);

  if (editor.settings_draft) editor.settings_draft->working = working;
  if (save) {
    // The lists the game sent since the window loaded stay unless the editors changed them;
    // the window then shows what was stored.
    const Json& loaded = editor.settings_draft ? editor.settings_draft->loaded : working;
    working = account->cfg.edit([&](Json& cfg) {
      cfg = settings_to_save(working, loaded, cfg);
      return cfg;
    });
    if (editor.settings_draft) {
      editor.settings_draft->working = working;
      editor.settings_draft->loaded = working;
    }
    // A failed save has logged its own line.
    if (hooks.save_accounts(app))
      log_line(app.log, tag, fill_template(settings_text::kSaved, {tag}));
  }
  if (close) {
    if (settings_edited(working, clone_account_cfg(*account)))
      log_line(app.log, tag, fill_template(settings_text::kDiscarded, {tag}));
    editor.close();
  }
}

SettingsHooks program_settings_hooks() {
  return SettingsHooks{[](AppState& app, std::size_t index) { open_account_settings(app, index); },
                       [](const AppState& app) { return save_accounts(app); }};
}

void settings_frame_step(AppState& app) {
  // Made anew each frame rather than kept for the process: two functions without captures.
  settings_window_step(app, game_settings_data(), program_settings_hooks());
}

}  // namespace omra
