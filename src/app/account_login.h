#pragma once
// The login that the worker's re-login and the login and registration jobs share: a new client
// logged in to the portal, and its session stored in the account unless a logout or a removal
// came since the login began.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/client.h"
#include "client/result.h"
#include "data/json.h"
#include "records/account.h"

namespace omra {

struct LogSink;

// A login whose session the account now holds.
struct AccountLogin {
  std::shared_ptr<Client> client;
  // The login's own player document (nullptr when the ticket exchange gave none).
  JsonPtr player;
  // The stamp of the stored session, for publishing the login's player.
  SessionStamp stamp;
};

// Logs the account in on `client`, a new one, and stores the session: an automation context that
// logs with the account tag, and the client. A failed login changes nothing and gives its error;
// a login that a logout or a removal overtook stores nothing and gives nothing. The player
// document and the status are the caller's to publish.
Result<std::optional<AccountLogin>> log_in_account(Account& account,
                                                   const std::shared_ptr<Client>& client,
                                                   const std::shared_ptr<LogSink>& log);

// The line of a login refused because the stored password cannot be recovered here.
std::string unreadable_password_line(const Account& account);

}  // namespace omra
