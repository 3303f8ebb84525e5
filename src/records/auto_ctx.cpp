/*
 * Bundles a session's client and its log callback into one shared context that automation tasks
 * receive.
 */
#include "records/auto_ctx.h"

#include <utility>

namespace omra {

std::shared_ptr<AutoCtx> make_auto_ctx(std::shared_ptr<Client> client, LogFn log) {
  return std::make_shared<AutoCtx>(AutoCtx{std::move(client), std::move(log)});
}

}  // namespace omra
