#pragma once
// Commands, GET reads and the snapshot merge on a logged-in client.

#include <optional>
#include <string>
#include <string_view>

#include "client/result.h"
#include "data/json.h"

namespace omra {

struct Client;
struct ClientSession;
struct Endpoints;

// POST {"args", "command", "snap"} under the action lock; a reply whose "ok" is the boolean
// false is refused (not merged); any other reply is merged and returned whole.
Result<Json> send_command(Client& client, std::string_view name, const Json& args);
// The reply's "result" ({} when absent or the reply is not an object).
Result<Json> command_result(Client& client, std::string_view name, const Json& args);
// The "meta" of command_result's value ({} when absent or that value is not an object).
Result<Json> command_meta(Client& client, std::string_view name, const Json& args);

// GET prefix + player path + "?snap=" + the percent-encoded snapshot id; merges the reply and
// returns its "player" as received (nullptr when the reply has none).
Result<JsonPtr> fetch_player(Client& client);
// fetch_player, and the document to keep from it: the client's merged copy, which keeps the
// members the reply listed as unchanged, or the reply's own player while the client holds none.
// nullptr when the reply had no player. A failed read gives its error, and whoever keeps a copy
// leaves it as it is.
Result<JsonPtr> fetch_merged_player(Client& client);
// GET prefix + path (with query); merges the reply and returns it.
Result<Json> http_get(Client& client, std::string_view path);
// The rule tables, fetched once per client; only an object is cached, anything else is an
// error and the next call asks again.
Result<JsonPtr> static_document(Client& client);
// The cached player (nullptr when there is none). A snapshot: never changed once handed out.
JsonPtr cached_player(const Client& client);

// May the command be resent after a network failure?
bool is_read_only_command(const Endpoints& endpoints, std::string_view name, const Json& args);

// Applies a reply's "player", "snap" and "giuNguyen" to the cached player and snapshot id.
// Only an object "player" replaces the cached one. The reply itself is not changed; the
// rvalue form may take the player out of it instead of copying.
void merge_snapshot(Client& client, const Json& reply);
void merge_snapshot(Client& client, Json&& reply);

// The part of a snapshot id before its last "." ("" when there is none, or it is first).
std::string snapshot_base(std::string_view snap);

}  // namespace omra
