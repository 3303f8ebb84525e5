#pragma once
// The task gateway: every engine task sends commands and writes its lines through these, so
// each outcome is one line with the account's tag and a mark that tells it.
//   "  ✔ " accepted write (run_action)   "  · " checked, nothing done (the tasks)
//   "  ! " refused write or failed read (run_action, query_action, some tasks)

#include <optional>
#include <string>
#include <string_view>

#include "client/result.h"
#include "data/json.h"

namespace omra {

struct AutoCtx;

// Sends a command that changes the game state. Accepted: writes "  ✔ {label} — {message}"
// ("xong" when the result has no message) and returns the result. Refused or lost: writes
// "  ! {label} bị từ chối: {error}" and returns nothing; nothing is ever resent here.
std::optional<Json> run_action(const AutoCtx& ctx, std::string_view command, const Json& args,
                               std::string_view label);
// The same, with the error kept for a caller that tells a refusal from a lost reply.
Result<Json> run_action_result(const AutoCtx& ctx, std::string_view command, const Json& args,
                               std::string_view label);

// Sends a read-only command and returns the reply's "result"."meta" without a line. Failed:
// writes "  ! {command} lỗi: {error}" and returns an empty object, so callers read members
// from it without a test.
Json query_action(const AutoCtx& ctx, std::string_view command, const Json& args);

// Writes a free line through the context's log callback.
void ctx_log(const AutoCtx& ctx, const std::string& text);

// The command name of a role of the endpoints file ("quest_claim"), as the context's client
// knows it; "" for an unknown role.
const std::string& ctx_command_name(const AutoCtx& ctx, std::string_view role);

// The client's cached player document; an empty object when it holds none, so a task reads
// members from it without a test.
JsonPtr ctx_player(const AutoCtx& ctx);

// A fresh player read on the context's client, merged into its cached copy.
Result<JsonPtr> ctx_fetch_player(const AutoCtx& ctx);

// A command whose outcome the caller reports itself: the reply's "result", or the error.
Result<Json> ctx_command_result(const AutoCtx& ctx, std::string_view command, const Json& args);

}  // namespace omra
