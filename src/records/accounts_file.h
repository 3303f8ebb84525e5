#pragma once
// accounts.json: the accounts with their settings and the global options, read once at
// start-up and written whenever the user saves; and dodere_cfg.json, an optional default task
// selection. A save replaces the file atomically; a file that cannot be read is kept aside.
// Only a regular file of at most 64 MiB is read; a symbolic link is read and saved through.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/expected.h"
#include "data/json.h"
#include "records/account.h"
#include "records/password_protection.h"

namespace omra {

struct LogSink;

inline constexpr std::int64_t kDefaultLoopMin = 5;
inline constexpr std::size_t kMaxAccountsFileBytes = std::size_t{64} << 20;

struct AccountsStore {
  std::filesystem::path accounts_file;
  // Read only while loading, when the top-level "cfg" has no "chon".
  std::filesystem::path dodere_cfg_file;
  ProtectionKeySource keys;
};

// The project directory's accounts.json when it exists, else accounts.json beside the running
// program, else the project directory's.
std::filesystem::path accounts_path_for(const std::filesystem::path& project_dir,
                                        const std::optional<std::filesystem::path>& program);

// Decided once, on first use (at start-up), then fixed for the run.
const AccountsStore& accounts_store();
const std::filesystem::path& accounts_path();

struct LoadedAccounts {
  std::vector<std::shared_ptr<Account>> accounts;
  std::int64_t loop_min = kDefaultLoopMin;
  bool auto_on_open = false;
  // The normalised top-level "cfg": the settings of entries without their own.
  Json template_cfg;
};

// The round interval of a "cfg" object: an integer within the signed 64-bit range as it is,
// anything else 5.
std::int64_t loop_min_of(const Json& cfg);

// The task selection of a dodere_cfg.json document: "bo"."mien"."chon" overridden member by
// member by "bo"."vip"."chon".
Json dodere_selection(const Json& document);

// The accounts of a parsed accounts.json (any value; a non-object holds nothing).
LoadedAccounts accounts_from_json(const Json& root, const AccountsStore& store);

// Whether a parsed accounts.json can be taken as one; why not when its root is not an object or
// its "accounts" is there but is not an array.
Expected<void, std::string> check_accounts_shape(const Json& root);

// Reads the file, first removing leftover temporary files of unfinished saves. Missing:
// nothing, silently. Not a regular file (a FIFO, a device): one untagged line, left where it
// is. Unreadable, larger than the cap, not JSON (a key given twice in one object counts) or of
// another shape: the file is renamed aside to accounts.json.invalid-<YYYYmmdd-HHMMSS> and one
// untagged line says so, naming where the text goes wrong but quoting none of it.
// Either way the program goes on with what loaded.
LoadedAccounts load_accounts(const AccountsStore& store, const std::shared_ptr<LogSink>& log);

// The document as written: {"accounts": [{"cfg", "password", "server", "user"}], "cfg":
// {"auto_on_open", "loop_min"}}; the reason when a password cannot be protected.
Expected<Json, std::string> accounts_document(const std::vector<std::shared_ptr<Account>>& accounts,
                                              std::int64_t loop_min, bool auto_on_open,
                                              const ProtectionKeySource& keys);

// Writes `text` through a private temporary file in the same directory, synced and renamed
// over `path`, then syncs the directory. A symbolic link stays: its target is written, in the
// target's directory. Something there that is not a regular file is never replaced. The
// reason when it fails.
Expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                  std::string_view text);

// Saves and logs, untagged, "Đã lưu cấu hình + danh sách account." or
// "✖ Lưu cấu hình thất bại: {}". Returns whether the file was written.
bool save_accounts_to(const AccountsStore& store,
                      const std::vector<std::shared_ptr<Account>>& accounts, std::int64_t loop_min,
                      bool auto_on_open, const std::shared_ptr<LogSink>& log);

}  // namespace omra
