#pragma once
// What every automation task receives: the session's client and its log callback.

#include <memory>

#include "client/client.h"
#include "records/log.h"

namespace omra {

struct AutoCtx {
  // The same client that is stored in the account's session.
  std::shared_ptr<Client> client;
  // Tagged with the account tag "user@server".
  LogFn log;
};

std::shared_ptr<AutoCtx> make_auto_ctx(std::shared_ptr<Client> client, LogFn log);

}  // namespace omra
