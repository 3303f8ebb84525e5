/*
 * Finds, loads and saves the accounts file. Loading first removes the temporaries of unfinished
 * saves. It reads the file with a size cap and parses it with duplicate keys refused. A damaged
 * file is renamed aside before an empty set is returned, so a later save cannot overwrite it.
 * accounts_from_json builds the records: when the top settings have no selection it takes one from
 * the dodere settings file, and it reads the password key at most once per load. A save builds the
 * document with accounts_document, which protects new passwords, then hands it to
 * write_file_atomically, which syncs a private temporary file and renames it over the target.
 */
#include "records/accounts_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include <openssl/crypto.h>

#include "data/errno_text.h"
#include "data/json_fields.h"
#include "data/json_reader.h"
#include "data/regular_file.h"
#include "data/saturating.h"
#include "data/utc_offset.h"
#include "records/log.h"
#include "records/settings_defaults.h"

#ifndef OMRA_PROJECT_DIR
#error "OMRA_PROJECT_DIR is set by the build"
#endif

namespace omra {
namespace {

constexpr std::string_view kSavedLine = "Đã lưu cấu hình + danh sách account.";

// The leftover temporary files of saves that never finished beside `file`: regular files of
// this user named as write_file_atomically names them.
void remove_leftover_temporaries(const std::filesystem::path& file) {
  // An empty parent, as for a bare file name, means the current directory.
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  // Any directory error ends the scan quietly, so a missing or unreadable folder removes nothing.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkstemp replaces the pattern's six X, so a match must be exactly six characters longer than
    // the prefix, and all six alphanumeric. accounts.json.tmp-a1B2c3 matches;
    // accounts.json.tmp-old does not.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; }))
      continue;
    struct stat st {};
    // lstat does not follow links, so a link with a matching name is never removed, and neither is
    // a file owned by another user.
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(it->path().c_str());
  }
}

// Local time stamp YYYYmmdd-HHMMSS, in the program's own local time.
std::string local_stamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t secs = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // The offset is added to the epoch seconds, and gmtime_r of the sum gives the local fields.
  // sat_add keeps the sum from overflowing.
  const std::time_t t = static_cast<std::time_t>(sat_add(secs, utc_offset()));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y%m%d-%H%M%S", &tm);
  return out;
}

// Renames the file aside without replacing an earlier kept copy; the new path or the reason.
Expected<std::filesystem::path, std::string> keep_aside(const std::filesystem::path& path) {
  const std::string base = path.string() + ".invalid-" + local_stamp();
  // Tries base, then base-1 up to base-99. RENAME_NOREPLACE fails with EEXIST rather than
  // overwrite a kept copy. Any other error ends the loop, and the errno of the last try becomes
  // the reason.
  for (int i = 0; i < 100; ++i) {
    std::filesystem::path kept = i == 0 ? base : base + "-" + std::to_string(i);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0)
      return kept;
    if (errno != EEXIST) break;
  }
  return Unexpected(errno_text(errno));
}

void sync_directory(const std::filesystem::path& dir) {
  // Syncs the folder so that a completed rename is itself durable. A folder that cannot be opened
  // is skipped without an error.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The line that says why the password key file is refused, when it is.
void log_key_file_problem(const ProtectionKeySource& keys, const std::shared_ptr<LogSink>& log) {
  // Logs only when check_key_file refuses the key file, and leaves the file as it is.
  if (const Expected<void, std::string> fine = check_key_file(keys); !fine)
    log_line(log, std::nullopt,
             "✖ Không dùng tệp khoá mật khẩu " + fine.error() + " — tệp được để nguyên.");
}

std::optional<std::filesystem::path> running_program() {
  std::error_code ec;
  // Read from /proc; any error or an empty path gives nullopt.
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

}  // namespace

// The project copy is taken when it exists. Otherwise the file beside the running program is used.
// With no known program the project path is returned anyway, and a first save creates the file
// there.
std::filesystem::path accounts_path_for(const std::filesystem::path& project_dir,
                                        const std::optional<std::filesystem::path>& program) {
  std::filesystem::path in_project = project_dir / "accounts.json";
  std::error_code ec;
  if (std::filesystem::exists(in_project, ec)) return in_project;
  if (program && program->has_parent_path()) return program->parent_path() / "accounts.json";
  return in_project;
}

const AccountsStore& accounts_store() {
  // Built on the first call and never freed, so the returned reference stays valid until the
  // program ends. The initialization of a function-local static runs once, even across threads.
  static const AccountsStore* const store = [] {
    const std::filesystem::path project = OMRA_PROJECT_DIR;
    return new AccountsStore{accounts_path_for(project, running_program()),
                             project / "dodere_cfg.json", default_key_source()};
  }();
  return *store;
}

const std::filesystem::path& accounts_path() {
  return accounts_store().accounts_file;
}

// Only integers are taken. An unsigned value above the int64 maximum, a float, a string or a
// missing member gives kDefaultLoopMin. Negative integers pass unchanged.
std::int64_t loop_min_of(const Json& cfg) {
  const Json& v = json_member(cfg, "loop_min");
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(kI64Max)) return kDefaultLoopMin;
      return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
  }
  return kDefaultLoopMin;
}

Json dodere_selection(const Json& document) {
  Json out = Json::object();
  // Merges bo.mien.chon, then bo.vip.chon, so a key present in both keeps the vip value. A part
  // that is not an object is skipped.
  for (const char* name : {"mien", "vip"}) {
    const Json& chon = json_member(json_member(json_member(document, "bo"), name), "chon");
    if (!chon.is_object()) continue;
    for (auto it = chon.begin(); it != chon.end(); ++it) out[it.key()] = it.value();
  }
  return out;
}

LoadedAccounts accounts_from_json(const Json& root, const AccountsStore& store) {
  LoadedAccounts out;
  // The top cfg is copied whatever its JSON type. A root without one starts from an empty object.
  Json top = root.is_object() && root.contains("cfg") ? root["cfg"] : Json::object();
  out.loop_min = loop_min_of(top);
  const Json& auto_on = json_member(top, "auto_on_open");
  out.auto_on_open = auto_on.is_boolean() && auto_on.get<bool>();

  // Used only when the top cfg has no selection of its own. A missing dodere file, a read failure
  // or a parse failure adds nothing and logs nothing.
  if (!top.is_object() || !top.contains("chon")) {
    FileRead file;
    if (!store.dodere_cfg_file.empty())
      file = read_regular_file(store.dodere_cfg_file, kMaxAccountsFileBytes);
    if (file.outcome == FileReadOutcome::ok) {
      if (const auto doc = parse_json(file.text)) {
        Json chon = dodere_selection(*doc);
        // A non-empty selection is added only when top can take a member. An object can, and so
        // can null, which becomes an object. A cfg of any other type is left without it.
        if (!chon.empty() && (top.is_object() || top.is_null())) top["chon"] = std::move(chon);
      }
    }
  }
  out.template_cfg = normalize_cfg(top);
  // One document for every account without settings of its own, until one of them is changed.
  const JsonPtr shared_template = std::make_shared<const Json>(out.template_cfg);

  const Json& list = json_member(root, "accounts");
  if (!list.is_array()) return out;
  // One key for every password of the file; read only when a protected one is there.
  std::optional<std::optional<std::string>> key;
  for (const Json& entry : list) {
    JsonPtr cfg = entry.is_object() && entry.contains("cfg")
                      ? std::make_shared<const Json>(normalize_cfg(entry["cfg"]))
                      : shared_template;
    // A number is taken in its decimal form, as the user name is.
    const std::string stored = json_string(entry, "password");
    if (has_protected_prefix(stored) && !key) {
      Expected<std::string, std::string> read = protection_key(store.keys, false);
      key.emplace(read ? std::optional(std::move(*read)) : std::nullopt);
    }
    StoredPassword password = read_stored_password_with_key(stored, key ? *key : std::nullopt);
    std::string server = json_string(entry, "server");
    // An entry with no server, or an empty one, gets "s1".
    if (server.empty()) server = "s1";
    out.accounts.push_back(make_account(json_string(entry, "user"), std::move(password.password),
                                        std::move(server), std::move(cfg),
                                        std::move(password.protected_text), password.unreadable));
  }
  // Wipes the key bytes before the string releases its memory.
  if (key && *key) OPENSSL_cleanse((*key)->data(), (*key)->size());
  return out;
}

Expected<void, std::string> check_accounts_shape(const Json& root) {
  if (!root.is_object()) return std::string("tệp không phải một đối tượng JSON");
  // A root with no "accounts" member passes; only one that is present and not an array is refused.
  if (root.contains("accounts") && !root["accounts"].is_array())
    return std::string("\"accounts\" không phải một mảng");
  return {};
}

LoadedAccounts load_accounts(const AccountsStore& store, const std::shared_ptr<LogSink>& log) {
  // The file itself, also when accounts.json is a link to it.
  const std::filesystem::path file = link_target(store.accounts_file);
  // Both folders are cleaned, the link's and the target's, since a save puts its temporary beside
  // the target.
  remove_leftover_temporaries(store.accounts_file);
  if (file != store.accounts_file) remove_leftover_temporaries(file);

  FileRead read = read_regular_file(store.accounts_file, kMaxAccountsFileBytes);
  std::string reason = std::move(read.reason);
  std::optional<Json> root;
  switch (read.outcome) {
    // The normal first run: no log line, just the template settings and any dodere selection.
    case FileReadOutcome::missing:
      return accounts_from_json(Json::object(), store);
    case FileReadOutcome::not_regular:
      // Nothing that could be kept aside: a save never writes over it either.
      log_line(log, std::nullopt, "✖ Không đọc được accounts.json: " + reason);
      return accounts_from_json(Json::object(), store);
    case FileReadOutcome::ok:
      // A key given twice would lose its first value without a word, and with the next save
      // for good: damage like any other.
      if (Expected<Json, JsonParseError> parsed = parse_json(read.text, JsonReading::unique_keys);
          !parsed) {
        reason = std::move(parsed).error().message;
      } else if (Expected<void, std::string> shape = check_accounts_shape(*parsed); !shape) {
        // Another shape would load as no account, and the next save would write that.
        reason = std::move(shape).error();
      } else {
        root = std::move(parsed).value();
      }
      break;
    // The reason from read_regular_file is kept, and the file goes through keep-aside below like a
    // damaged one.
    case FileReadOutcome::too_large:
    case FileReadOutcome::failed:
      break;
  }
  if (!root) {
    // Kept before anything can save over it.
    if (const Expected<std::filesystem::path, std::string> kept = keep_aside(file)) {
      log_line(log, std::nullopt,
               "✖ Không đọc được accounts.json: " + reason + " — đã giữ lại bản cũ tại " +
                   kept->string());
    } else {
      log_line(log, std::nullopt,
               "✖ Không đọc được accounts.json: " + reason +
                   " — không đổi tên được bản cũ: " + kept.error());
    }
    return accounts_from_json(Json::object(), store);
  }
  LoadedAccounts out = accounts_from_json(*root, store);
  // The key file's problem is logged once per load, and only when at least one account's password
  // could not be read.
  const bool unreadable = std::any_of(out.accounts.begin(), out.accounts.end(),
                                      [](const auto& a) { return a->password_unreadable; });
  if (unreadable) log_key_file_problem(store.keys, log);
  return out;
}

Expected<Json, std::string> accounts_document(const std::vector<std::shared_ptr<Account>>& accounts,
                                              std::int64_t loop_min, bool auto_on_open,
                                              const ProtectionKeySource& keys) {
  // Needed only for accounts without a stored protected form. Those loaded with one write it back
  // as it was. A failure to get the key fails the whole document, so no account is written with
  // its clear password.
  std::optional<std::string> key;
  Json list = Json::array();
  for (const std::shared_ptr<Account>& a : accounts) {
    std::string password = a->protected_password;
    if (password.empty()) {
      if (!key) {
        Expected<std::string, std::string> made = protection_key(keys, true);
        if (!made) return Unexpected(std::move(made).error());
        key = std::move(*made);
      }
      password = protect_with_key(a->password, *key);
    }
    Json entry = Json::object();
    // Each account's settings are written out in full, including those that shared the template,
    // so the next load gives each one its own document.
    entry["cfg"] = clone_account_cfg(*a);
    entry["password"] = std::move(password);
    entry["server"] = a->server;
    entry["user"] = a->user;
    list.push_back(std::move(entry));
  }
  if (key) OPENSSL_cleanse(key->data(), key->size());
  Json root = Json::object();
  root["accounts"] = std::move(list);
  // The top cfg holds only these two members.
  root["cfg"] = Json{{"auto_on_open", auto_on_open}, {"loop_min", loop_min}};
  return root;
}

Expected<void, std::string> write_file_atomically(const std::filesystem::path& link_or_file,
                                                  std::string_view text) {
  // A link stays a link: its target is replaced, from a temporary file in the target's folder.
  const std::filesystem::path path = link_target(link_or_file);
  struct stat st {};
  // stat follows links, so the resolved target is checked. A target that does not exist yet skips
  // the check and is created by the rename.
  if (::stat(path.c_str(), &st) == 0) {
    // A device or a FIFO is never replaced by a file.
    if (const auto kind = not_regular_kind(st.st_mode))
      return path.string() + " không phải tệp thường mà là " + *kind;
  }
  const std::filesystem::path dir = path.parent_path();
  // The temporary sits in the target's own folder so that the rename stays within one filesystem.
  std::string tmp = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp makes the file with mode 0600.
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return errno_text(errno);
  std::optional<std::string> error;
  std::string_view rest = text;
  // write may take fewer bytes than asked; the loop carries on from where it stopped. It retries
  // on EINTR and stops at the first other error.
  while (!rest.empty() && !error) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno != EINTR) error = errno_text(errno);
      continue;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // Synced before the rename, so the name never points at a file whose data is not yet on disk.
  if (!error && ::fsync(fd) != 0) error = errno_text(errno);
  // close runs even after an error, so the descriptor is always released. Its own error is kept
  // only when none came before.
  if (::close(fd) != 0 && !error) error = errno_text(errno);
  if (!error && ::rename(tmp.c_str(), path.c_str()) != 0) error = errno_text(errno);
  if (error) {
    ::unlink(tmp.c_str());
    return std::move(*error);
  }
  sync_directory(dir);
  return {};
}

bool save_accounts_to(const AccountsStore& store,
                      const std::vector<std::shared_ptr<Account>>& accounts, std::int64_t loop_min,
                      bool auto_on_open, const std::shared_ptr<LogSink>& log) {
  // A default Expected<void> is a success; each branch below overwrites it.
  Expected<void, std::string> saved;
  const Expected<Json, std::string> doc =
      accounts_document(accounts, loop_min, auto_on_open, store.keys);
  if (!doc) {
    // accounts_document fails only when it cannot get the key, so the key file's problem is logged
    // before the line about the failed save.
    log_key_file_problem(store.keys, log);
    saved = doc.error();
  } else {
    saved = write_file_atomically(store.accounts_file, dump_json_pretty(*doc));
  }
  if (!saved) {
    log_line(log, std::nullopt, "✖ Lưu cấu hình thất bại: " + saved.error());
    return false;
  }
  log_line_str(log, std::nullopt, kSavedLine);
  return true;
}

}  // namespace omra
