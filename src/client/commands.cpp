/*
 * Sends commands and GET reads on a logged-in client and folds each reply's player into the cached
 * snapshot. Every call first copies the route (token, prefix, snapshot id) under the session lock.
 * It then requests without that lock and afterwards merges through store_merge, which retries
 * until the session is unchanged between read and store. Command calls hold the action lock across
 * request and merge. Reads and static_document do not take the action lock.
 */
#include "client/commands.h"

#include <array>
#include <optional>
#include <utility>

#include "client/client.h"
#include "client/http_request.h"
#include "data/json_fields.h"
#include "data/percent_encode.h"

namespace omra {
namespace {

// A copy, so that the session lock is not held during the network request.
struct Route {
  std::string token;
  std::string prefix;
  std::string snap;
};

// All three values are taken under a single lock, so they belong to the same session state.
Route route_of(const Client& client) {
  return client.session.with([](const ClientSession& s) {
    return Route{s.token, s.prefix, s.snap};
  });
}

// The player member of an object reply when it is an object, else nullptr.
const Json* object_player(const Json& reply) {
  if (!reply.is_object()) return nullptr;
  const Json& p = json_member(reply, "player");
  return p.is_object() ? &p : nullptr;
}

// Stores `incoming` as the cached player, restoring the members the reply left out while the
// snapshot base holds. Copies are made outside the session lock; the store happens only if the
// session still is as it was observed, else the merge is redone on the newer state, so merges
// apply one after the other.
JsonPtr store_merge(Client& client, const Json& reply, const JsonPtr& incoming) {
  // Worked example: snap "abc.5" gives the base "abc". "giuNguyen" lists the members the reply
  // left out as unchanged.
  const std::string snap = json_string(reply, "snap");
  const std::string base = snapshot_base(snap);
  const Json& keep = json_member(reply, "giuNguyen");
  for (;;) {
    JsonPtr cached;
    std::string stored_base;
    client.session.with([&](const ClientSession& s) {
      cached = s.player;
      stored_base = s.snap_base;
    });
    JsonPtr result = incoming;
    // Worked example: the stored base is "abc", the reply snap is "abc.7", and giuNguyen is
    // ["inventory"] with no inventory in the reply. The cached inventory is then copied in. A
    // differing or empty base restores nothing.
    if (keep.is_array() && !keep.empty() && !base.empty() && cached && base == stored_base &&
        cached->is_object()) {
      // The copy is made only when the first key needs restoring. If nothing is restored, the
      // incoming pointer itself is stored.
      std::optional<Json> restored;
      for (const Json& k : keep) {
        if (!k.is_string()) continue;
        const auto& key = k.get_ref<const std::string&>();
        // A member present in the reply wins. A key listed twice is skipped the second time
        // because restored already holds it.
        if ((restored ? *restored : *incoming).contains(key)) continue;
        const auto it = cached->find(key);
        if (it == cached->end()) continue;
        if (!restored) restored = *incoming;
        (*restored)[key] = *it;
      }
      if (restored) result = std::make_shared<const Json>(std::move(*restored));
    }
    const bool stored = client.session.with([&](ClientSession& s) {
      // Another merge ran in between, so this pass is discarded and the loop rebuilds from the
      // newer player and base.
      if (s.player != cached || s.snap_base != stored_base) return false;
      // An empty base or snap keeps the stored value. For example, snap "abc" sets snap but leaves
      // snap_base as it was.
      if (!base.empty()) s.snap_base = base;
      if (!snap.empty()) s.snap = snap;
      s.player = result;
      return true;
    });
    if (stored) return result;
  }
}

// The caller holds the action lock, across the request and the merge.
Result<Json> send_reply(Client& client, std::string_view name, const Json& args) {
  const Route r = route_of(client);
  const Json body = {{"args", args}, {"command", std::string(name)}, {"snap", r.snap}};
  // The rule chosen here is what lets http_request decide whether a network failure may be resent.
  const SendRule rule =
      is_read_only_command(*client.endpoints, name, args) ? SendRule::read : SendRule::write;
  auto reply = http_request(client, HttpMethod::post, r.prefix + client.endpoints->path("command"),
                            body, r.token, rule);
  if (!reply) return reply;
  const Json& v = *reply;
  if (v.is_object()) {
    const Json& ok = json_member(v, "ok");
    // Only a boolean false refuses. A missing "ok", or an "ok" of 0, passes through as a success
    // and is merged.
    if (ok.is_boolean() && !ok.get<bool>()) {
      std::string message = json_string(v, "message");
      if (message.empty()) message = "Lệnh " + std::string(name) + " bị từ chối";
      std::optional<std::string> code;
      if (const Json& c = json_member(v, "code"); c.is_string()) code = c.get<std::string>();
      return ClientError{ErrorKind::refused, std::move(message), std::move(code)};
    }
  }
  return reply;
}

}  // namespace

// Worked examples: "a.b.c" gives "a.b", while ".x" and "abc" both give "".
std::string snapshot_base(std::string_view snap) {
  const auto dot = snap.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return std::string(snap.substr(0, dot));
}

void merge_snapshot(Client& client, const Json& reply) {
  const Json* p = object_player(reply);
  if (p == nullptr) return;
  store_merge(client, reply, std::make_shared<const Json>(*p));
}

void merge_snapshot(Client& client, Json&& reply) {
  // The object check comes before the move. The player is then taken out and left null, because
  // store_merge still reads "snap" and "giuNguyen" from the rest.
  if (object_player(reply) == nullptr) return;
  Json& p = reply["player"];
  auto incoming = std::make_shared<const Json>(std::move(p));
  p = nullptr;
  store_merge(client, reply, incoming);
}

bool is_read_only_command(const Endpoints& endpoints, std::string_view name, const Json& args) {
  for (const std::string_view suffix : {"_state", "_list", "_trang_thai"})
    if (name.ends_with(suffix)) return true;
  // An unknown role gives "". That empty name must not count as read-only, so an empty name
  // returns false.
  if (name == endpoints.command("training_quote") || name == endpoints.command("read_only"))
    return !name.empty();
  if (name == endpoints.command("event_state") || name == endpoints.command("national_war")) {
    if (name.empty()) return false;
    const std::string action = json_string(args, "action");
    static constexpr std::array<std::string_view, 5> kReads = {"city", "state", "buffs", "report",
                                                               "preview"};
    // Any other action, or none, makes the command a write.
    for (const auto r : kReads)
      if (action == r) return true;
  }
  return false;
}

Result<Json> send_command(Client& client, std::string_view name, const Json& args) {
  // Holding the lock across request and merge keeps the cached snapshot in the same order as the
  // commands.
  std::lock_guard action(client.action_lock);
  auto reply = send_reply(client, name, args);
  // The cast selects the copying overload because the whole reply is returned unchanged.
  if (reply) merge_snapshot(client, static_cast<const Json&>(*reply));
  return reply;
}

Result<Json> command_result(Client& client, std::string_view name, const Json& args) {
  std::lock_guard action(client.action_lock);
  auto reply = send_reply(client, name, args);
  if (!reply) return reply.error();
  Json v = std::move(reply).value();
  // "result" is copied before v is moved into the merge, which takes the player out of it.
  Json result = v.is_object() && v.contains("result") ? v["result"] : Json::object();
  merge_snapshot(client, std::move(v));
  return result;
}

Result<Json> command_meta(Client& client, std::string_view name, const Json& args) {
  // The lock is taken by command_result only. std::mutex is not recursive, so locking again here
  // would deadlock.
  auto result = command_result(client, name, args);
  if (!result) return result;
  const Json& v = *result;
  if (v.is_object() && v.contains("meta")) return v["meta"];
  return Json::object();
}

Result<JsonPtr> fetch_player(Client& client) {
  const Route r = route_of(client);
  auto reply =
      http_request(client, HttpMethod::get,
                   r.prefix + client.endpoints->path("player") + "?snap=" + percent_encode(r.snap),
                   std::nullopt, r.token, SendRule::read);
  if (!reply) return reply.error();
  Json& v = *reply;
  // With no player there is no merge either, so the snapshot id stays unchanged.
  if (!v.is_object() || !v.contains("player")) return JsonPtr();
  // The reply is ours: its player moves into the snapshot that serves as the returned value
  // and, when nothing is restored, as the cached player. The merge reads only "snap" and
  // "giuNguyen" from the rest.
  auto returned = std::make_shared<const Json>(std::move(v["player"]));
  // A non-object player is returned as received but never cached.
  if (returned->is_object()) store_merge(client, v, returned);
  return JsonPtr(returned);
}

Result<JsonPtr> fetch_merged_player(Client& client) {
  Result<JsonPtr> fetched = fetch_player(client);
  if (!fetched || !*fetched) return fetched;
  // The cached copy, after the merge, holds the restored members. It is empty only when nothing
  // was ever stored.
  if (JsonPtr merged = cached_player(client)) return merged;
  return fetched;
}

Result<Json> http_get(Client& client, std::string_view path) {
  const Route r = route_of(client);
  auto reply = http_request(client, HttpMethod::get, r.prefix + std::string(path), std::nullopt,
                            r.token, SendRule::read);
  if (reply) merge_snapshot(client, static_cast<const Json&>(*reply));
  return reply;
}

Result<JsonPtr> static_document(Client& client) {
  if (JsonPtr cached = client.session.with([](const ClientSession& s) { return s.static_doc; }))
    return cached;
  auto reply = http_get(client, client.endpoints->path("rule_table"));
  if (!reply) return reply.error();
  // A non-object reply is not cached, so the next call fetches again.
  if (!reply->is_object())
    return fail(ErrorKind::unexpected_reply, "Bảng luật của máy chủ không phải đối tượng JSON");
  auto doc = std::make_shared<const Json>(std::move(reply).value());
  client.session.with([&](ClientSession& s) { s.static_doc = doc; });
  return JsonPtr(doc);
}

JsonPtr cached_player(const Client& client) {
  return client.session.with([](const ClientSession& s) { return s.player; });
}

}  // namespace omra
