#pragma once
// The application record: what the window shell owns for the whole run and hands to the
// per-frame update. Only the window thread touches its fields; what other threads share
// (accounts, the log, the round interval) is held through shared handles.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lord_tables.h"
#include "app/records/account.h"
#include "chat/chat_link_handle.h"
#include "data/guarded.h"
#include "data/json.h"
#include "engine/round_plan.h"

namespace omra {

struct LogSink;

// Which chat link is open: the account tag it serves, shown in the chat header, and the session
// it was started for. A new login of the same account is another key, so its link starts anew
// with the new token.
struct ChatLinkKey {
  std::string tag;
  SessionStamp session;
  friend bool operator==(const ChatLinkKey&, const ChatLinkKey&) = default;
};

// The settings editor's copy of one account's settings, kept between frames.
struct SettingsDraft {
  // Account tag "user@server" it was loaded for.
  std::string tag;
  // The copy the editors change.
  Json working;
  // The settings as loaded or last saved: tells which members the editors changed themselves.
  Json loaded;
};

// The round interval shared by the window and every worker.
using RoundInterval = Guarded<std::int64_t>;

struct AppState {
  // Account loaded in the settings editor.
  std::optional<std::size_t> settings_account;
  std::vector<std::shared_ptr<Account>> accounts;
  // The realtime link of the selected account, while it has a client.
  std::optional<ChatLink> chat_link;

  // Add-account form.
  std::string add_user;
  std::string add_password;
  std::string add_server = "s1";
  // Registration window.
  std::string reg_user;
  std::string reg_password;
  std::string reg_server = "s1";
  std::string reg_name;

  std::vector<Json> chat_history;
  std::string chat_tab = "Tất cả";
  std::string chat_input;

  // Settings editor.
  std::string settings_section = "hn";
  std::string troops_text;
  std::string sell_text;
  std::optional<std::string> settings_label;
  std::map<std::string, std::string> edit_texts;
  std::map<std::string, std::int64_t> building_add_choice;

  std::optional<ChatLinkKey> chat_link_key;
  std::optional<SettingsDraft> settings_draft;
  std::chrono::steady_clock::time_point last_chat_send =
      std::chrono::steady_clock::now() - std::chrono::seconds(10);
  std::chrono::steady_clock::time_point last_refresh = std::chrono::steady_clock::now();

  std::shared_ptr<LogSink> log;
  // The log's line count drawn by the last frame: the list scrolls to its end one frame after
  // it grows, so a grown log asks for that frame at once.
  std::uint64_t log_lines_drawn = 0;
  std::shared_ptr<RoundInterval> loop_min = std::make_shared<RoundInterval>(5);
  // What every worker's rounds run; start-up puts the full plan here.
  RoundPlan round_plan;
  // The top bar's count of running accounts, as last counted: counted again only when a
  // running flag or the number of accounts has changed since.
  struct RunningCount {
    std::uint64_t flag_changes = UINT64_MAX;
    std::size_t accounts = 0;
    std::size_t running = 0;
  };
  mutable RunningCount running_counted;

  // May be past the end of the list: then nothing is selected.
  std::size_t selected = 0;
  std::int64_t reg_gender = kDefaultLordGender;
  std::int64_t reg_profession = kDefaultLordProfession;
  std::int64_t reg_area = kDefaultLordRegion;
  bool log_show_all = true;
  bool auto_on_open = false;
  // The automatic start of all accounts has happened in this run.
  bool auto_started = false;
  bool register_open = false;
};

// The selected account, or null when the selection is past the end of the list.
std::shared_ptr<Account> selected_account(const AppState& app);

}  // namespace omra
