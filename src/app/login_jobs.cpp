#include "app/login_jobs.h"

#include <utility>

#include "app/lord_creation.h"
#include "app/overview_refresh.h"
#include "app/records/account.h"
#include "app/records/auto_ctx.h"
#include "app/records/log.h"
#include "client/commands.h"
#include "client/http_request.h"
#include "client/login.h"
#include "data/detached_thread.h"
#include "data/json_fields.h"
#include "data/saturating.h"

namespace omra {
namespace {

// The player document to keep after a login: a fresh read merged into the client's cache when
// the read gave one, else the login's own document.
JsonPtr player_after_login(Client& client, JsonPtr login_player) {
  Result<JsonPtr> fetched = fetch_player(client);
  if (fetched && *fetched) {
    if (JsonPtr merged = cached_player(client)) return merged;
    return *fetched;
  }
  return login_player;
}

// Still the session this job stored? A logout since then must not be undone by late stores.
bool session_is(const Account& account, std::uint64_t generation, const Client& client) {
  return account.session.with([&](const AccountSession& s) {
    return s.generation == generation && s.client.get() == &client;
  });
}

struct Session {
  std::shared_ptr<Client> client;
  JsonPtr player;
};

// Logs the account in on a new client and stores the session when no logout came meanwhile.
// The failure line is the caller's; nothing (and no error) when the session was not stored.
Result<std::optional<Session>> log_in(Account& account, const std::shared_ptr<LogSink>& log,
                                      const ClientOptions& options) {
  const std::uint64_t generation = session_generation(account);
  std::shared_ptr<Client> client = new_client(options);
  Result<JsonPtr> player = portal_login(client, account.user, account.password, account.server);
  if (!player) return player.error();
  auto ctx = make_auto_ctx(client, make_log_fn(log, account_tag(account)));
  if (!store_session(account, generation, client, std::move(ctx))) return std::optional<Session>();
  create_lord(account, client, log);
  JsonPtr doc = player_after_login(*client, *player);
  if (!session_is(account, generation, *client)) return std::optional<Session>();
  publish_login(account, generation, doc);
  return std::optional<Session>(Session{std::move(client), std::move(doc)});
}

}  // namespace

std::string unreadable_password_line(const Account& account) {
  return "✖ Không giải mã được mật khẩu của " + account_tag(account);
}

void login_job(std::shared_ptr<LogSink> log, std::shared_ptr<Account> account,
               ClientOptions options) {
  Account& a = *account;
  const std::string tag = account_tag(a);
  log_line(log, tag, "Đang đăng nhập " + tag + " ...");
  const auto failed = [&](std::string line) {
    // A session that is still stored keeps its status.
    if (!account_has_client(a)) a.status.set(std::string(kStatusLoggedOut));
    log_line(log, tag, std::move(line));
  };
  if (a.password_unreadable) {
    failed(unreadable_password_line(a));
    return;
  }
  Result<std::optional<Session>> session = log_in(a, log, options);
  if (!session) {
    failed("✖ Đăng nhập " + tag + " thất bại: " + session.error().message);
    return;
  }
  if (!*session) return;
  const Json& doc = (*session)->player ? *(*session)->player : Json::object();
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

void register_job(std::shared_ptr<Account> account, std::shared_ptr<LogSink> log,
                  ClientOptions options) {
  Account& a = *account;
  const std::string tag = account_tag(a);
  if (a.password_unreadable) {
    log_line(log, tag, unreadable_password_line(a));
    return;
  }
  {
    // Sent once: registration changes state on the server.
    std::shared_ptr<Client> client = new_client(options);
    const Json body = {{"username", a.user}, {"password", a.password}};
    Result<Json> reply = http_request(*client, "POST", client->endpoints->path("registration"),
                                      body, std::nullopt, /*retry=*/false);
    if (!reply && reply.error().kind == ErrorKind::lost_write) {
      // Whether the account now exists shows in the login below.
      log_line(log, std::nullopt, reply.error().message);
    } else {
      std::string reason;
      if (!reply) {
        reason = reply.error().message;
      } else if (const Json& ok = json_member(*reply, "ok"); ok.is_boolean() && !ok.get<bool>()) {
        reason = json_string(*reply, "message");
        if (reason.empty()) reason = "Đăng ký thất bại";
      }
      if (!reply || !reason.empty()) {
        log_line(log, std::nullopt, "✖ Đăng ký thất bại: " + reason);
        return;
      }
      log_line(log, std::nullopt, "✔ Đăng ký xong: " + a.user + " — đang đăng nhập...");
    }
  }
  Result<std::optional<Session>> session = log_in(a, log, options);
  if (!session) {
    log_line(log, tag, "✖ Đăng nhập " + tag + " thất bại: " + session.error().message);
    return;
  }
  if (*session) refresh_overview(a);
}

void spawn_login(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account,
                 ClientOptions client) {
  start_detached_or_abort([log, account, client = std::move(client)]() mutable {
    login_job(std::move(log), std::move(account), std::move(client));
  });
}

void spawn_register(const std::shared_ptr<Account>& account, const std::shared_ptr<LogSink>& log,
                    ClientOptions client) {
  start_detached_or_abort([account, log, client = std::move(client)]() mutable {
    register_job(std::move(account), std::move(log), std::move(client));
  });
}

}  // namespace omra
