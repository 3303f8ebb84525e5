/*
 * Reads the rule tables, the player, the current city and its generals through the account
 * context. One shared empty object stands in whenever the client, the document or the player is
 * missing, so callers can always dereference the result.
 */
#include "phases/city_context.h"

#include <memory>

#include "app/records/auto_ctx.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "engine/city.h"
#include "engine/gateway.h"

namespace omra {
namespace {

const JsonPtr& empty_object() {
  // Never destroyed: a detached worker may still read it while the program exits.
  static const JsonPtr& kEmpty = *new JsonPtr(std::make_shared<const Json>(Json::object()));
  return kEmpty;
}

}  // namespace

JsonPtr static_document_or_empty(const AutoCtx& ctx) {
  if (!ctx.client) return empty_object();
  Result<JsonPtr> doc = static_document(*ctx.client);
  // A failed result and a successful but null document both fall back, and the error is dropped.
  if (!doc || !*doc) return empty_object();
  return *doc;
}

JsonPtr player_or_empty(const AutoCtx& ctx) {
  JsonPtr player = ctx_player(ctx);
  return player ? player : empty_object();
}

Json ctx_current_city(const AutoCtx& ctx) {
  const JsonPtr player = player_or_empty(ctx);
  return current_city(*player);
}

Json::array_t player_generals(const AutoCtx& ctx) {
  return json_array(*player_or_empty(ctx), "generals");
}

}  // namespace omra
