#include "app/login_jobs.h"

#include <utility>

#include "app/account_login.h"
#include "app/lord_creation.h"
#include "app/overview_refresh.h"
#include "client/commands.h"
#include "client/login.h"
#include "data/detached_thread.h"
#include "data/json_fields.h"
#include "data/saturating.h"
#include "records/account.h"
#include "records/log.h"

namespace omra {
namespace {

// The player document to keep after a login: a fresh read when it gave one, else the login's
// own document.
JsonPtr player_after_login(Client& client, JsonPtr login_player) {
  Result<JsonPtr> fetched = fetch_merged_player(client);
  if (fetched && *fetched) return std::move(*fetched);
  return login_player;
}

// Both jobs' login: the shared login, then the lord and the freshest player document, which is
// published while the session is still this login's. The published document; nothing when the
// session was not stored or changed meanwhile. The failure line is the caller's.
Result<std::optional<JsonPtr>> job_log_in(Account& account, const std::shared_ptr<Client>& client,
                                          const std::shared_ptr<LogSink>& log) {
  Result<std::optional<AccountLogin>> login = log_in_account(account, client, log);
  if (!login) return login.error();
  if (!*login) return std::optional<JsonPtr>();
  const AccountLogin& stored = **login;
  create_lord(account, stored.client, log);
  JsonPtr doc = player_after_login(*stored.client, stored.player);
  // A logout or a newer login since the store: nothing of this login is shown.
  if (!publish_login(account, stored.stamp, doc)) return std::optional<JsonPtr>();
  return std::optional<JsonPtr>(std::move(doc));
}

}  // namespace

void login_job(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
               const ClientOptions& options) {
  Account& a = *account;
  const std::string tag = account_tag(a);
  log_line(log, tag, "Đang đăng nhập " + tag + " ...");
  const auto failed = [&](const std::string& line) {
    // A session that is still stored keeps its status.
    if (!account_has_client(a)) a.status.set(std::string(kStatusLoggedOut));
    log_line(log, tag, line);
  };
  if (a.password_unreadable) {
    failed(unreadable_password_line(a));
    return;
  }
  const std::shared_ptr<Client> client = new_client(options);
  Result<std::optional<JsonPtr>> published = job_log_in(a, client, log);
  if (!published) {
    failed("✖ Đăng nhập " + tag + " thất bại: " + published.error().message);
    return;
  }
  if (!*published) return;
  const JsonPtr& player = **published;
  const Json& doc = player ? *player : empty_json_object();
  const std::string name = json_string(doc, "name");
  const std::int64_t shown_level = sat_add(json_i64(doc, "level"), 1);
  const Json& cities = json_member(doc, "cities");
  const std::string city =
      cities.is_array() && !cities.empty() ? json_string(cities[0], "name") : std::string();
  log_line(log, tag,
           "✔ " + tag + ": nhân vật " + name + " (cấp hiển thị " + std::to_string(shown_level) +
               "), thành chính " + city + ".");
  refresh_overview(a);
}

void register_job(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                  const ClientOptions& options) {
  Account& a = *account;
  const std::string tag = account_tag(a);
  if (a.password_unreadable) {
    log_line(log, tag, unreadable_password_line(a));
    return;
  }
  {
    // A client made only for this request.
    const std::shared_ptr<Client> client = new_client(options);
    const Result<void> registered = register_account(*client, a.user, a.password);
    if (!registered && registered.error().kind == ErrorKind::lost_write) {
      // Whether the account now exists shows in the login below.
      log_line(log, std::nullopt, registered.error().message);
    } else if (!registered) {
      log_line(log, std::nullopt, "✖ Đăng ký thất bại: " + registered.error().message);
      return;
    } else {
      log_line(log, std::nullopt, "✔ Đăng ký xong: " + a.user + " — đang đăng nhập...");
    }
  }
  const std::shared_ptr<Client> client = new_client(options);
  Result<std::optional<JsonPtr>> published = job_log_in(a, client, log);
  if (!published) {
    log_line(log, tag, "✖ Đăng nhập " + tag + " thất bại: " + published.error().message);
    return;
  }
  if (*published) refresh_overview(a);
}

void spawn_login(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                 ClientOptions client) {
  start_detached_or_abort(
      [log, account, client = std::move(client)] { login_job(log, account, client); });
}

void spawn_register(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                    ClientOptions client) {
  start_detached_or_abort(
      [log, account, client = std::move(client)] { register_job(log, account, client); });
}

}  // namespace omra
