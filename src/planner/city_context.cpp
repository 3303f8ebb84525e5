/*
 * Reads the documents the planner uses from the account context, with empty_json_doc standing in
 * when the client or the rule document cannot be had.
 */
#include "planner/city_context.h"

#include <memory>

#include "client/commands.h"
#include "data/json_fields.h"
#include "engine/city.h"
#include "engine/gateway.h"
#include "records/auto_ctx.h"

namespace omra {

JsonPtr ctx_static_document(const AutoCtx& ctx) {
  if (!ctx.client) return empty_json_doc();
  Result<JsonPtr> doc = static_document(*ctx.client);
  // Both a failed result and a null pointer fall back to the empty document.
  if (!doc || !*doc) return empty_json_doc();
  return *doc;
}

Json ctx_current_city(const AutoCtx& ctx) {
  const JsonPtr player = ctx_player(ctx);
  return current_city(*player);
}

Json::array_t player_generals(const AutoCtx& ctx) {
  return json_array(*ctx_player(ctx), "generals");
}

}  // namespace omra
