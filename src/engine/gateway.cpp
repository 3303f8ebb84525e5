/*
 * Connects engine tasks to the context's client and log callback. run_action_result sends a write,
 * writes its "  ✔ " or "  ! " line and returns the result; run_action wraps it and drops the
 * error. query_action reads the reply meta and returns an empty object on failure. The other
 * helpers forward to the client.
 */
#include "engine/gateway.h"

#include "client/client.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "records/auto_ctx.h"

namespace omra {

std::optional<Json> run_action(const AutoCtx& ctx, std::string_view command, const Json& args,
                               std::string_view label) {
  Result<Json> result = run_action_result(ctx, command, args, label);
  // The error is dropped here; callers that must tell a refusal from a lost reply use
  // run_action_result.
  if (!result) return std::nullopt;
  return std::move(result).value();
}

Result<Json> run_action_result(const AutoCtx& ctx, std::string_view command, const Json& args,
                               std::string_view label) {
  Result<Json> result = command_result(*ctx.client, command, args);
  if (!result) {
    std::string line = "  ! ";
    line.append(label).append(" bị từ chối: ").append(result.error().message);
    ctx_log(ctx, line);
    return result;
  }
  std::string message = json_string(*result, "message");
  // An absent or empty "message" both show as "xong".
  if (message.empty()) message = "xong";
  std::string line = "  ✔ ";
  line.append(label).append(" — ").append(message);
  ctx_log(ctx, line);
  return result;
}

Json query_action(const AutoCtx& ctx, std::string_view command, const Json& args) {
  Result<Json> meta = command_meta(*ctx.client, command, args);
  if (meta) return std::move(meta).value();
  std::string line = "  ! ";
  // The line names the raw command, since a read has no label.
  line.append(command).append(" lỗi: ").append(meta.error().message);
  ctx_log(ctx, line);
  return Json::object();
}

void ctx_log(const AutoCtx& ctx, const std::string& text) {
  ctx.log(text);
}

const std::string& ctx_command_name(const AutoCtx& ctx, std::string_view role) {
  return ctx.client->endpoints->command(role);
}

JsonPtr ctx_player(const AutoCtx& ctx) {
  JsonPtr player = cached_player(*ctx.client);
  // A client with no cached player yields the shared empty document instead of null.
  return player ? player : empty_json_doc();
}

Result<JsonPtr> ctx_fetch_player(const AutoCtx& ctx) {
  return fetch_player(*ctx.client);
}

Result<Json> ctx_command_result(const AutoCtx& ctx, std::string_view command, const Json& args) {
  return command_result(*ctx.client, command, args);
}

}  // namespace omra
