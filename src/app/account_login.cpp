/*
 * Logs an account in on a fresh client and stores the session, unless a logout or removal came
 * after the login began.
 */
#include "app/account_login.h"

#include <utility>

#include "client/login.h"
#include "records/account.h"
#include "records/auto_ctx.h"
#include "records/log.h"

namespace omra {

Result<std::optional<AccountLogin>> log_in_account(Account& account,
                                                   const std::shared_ptr<Client>& client,
                                                   const std::shared_ptr<LogSink>& log) {
  // Read before the login, so the store can tell whether the session was changed meanwhile.
  const std::uint64_t generation = session_generation(account);
  Result<JsonPtr> player = open_session(client, account.user, account.password, account.server);
  // A failed login returns before anything is stored.
  if (!player) return player.error();
  auto ctx = make_auto_ctx(client, make_log_fn(log, account_tag(account)));
  const std::optional<SessionStamp> stamp =
      store_logged_in_session(account, generation, client, std::move(ctx));
  // Overtaken by a logout or removal: no error and no login.
  if (!stamp) return std::optional<AccountLogin>();
  return std::optional<AccountLogin>(AccountLogin{client, std::move(player).value(), *stamp});
}

std::string unreadable_password_line(const Account& account) {
  return "✖ Không giải mã được mật khẩu của " + account_tag(account);
}

}  // namespace omra
