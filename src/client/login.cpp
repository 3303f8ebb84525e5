#include "client/login.h"

#include "client/client.h"
#include "client/commands.h"
#include "client/http_request.h"
#include "data/detached_thread.h"
#include "data/json_fields.h"
#include "data/thread_stack.h"

namespace omra {

std::string non_empty_or(std::string first, std::string second) {
  return first.empty() ? std::move(second) : std::move(first);
}

std::string server_prefix(std::string_view server) {
  std::string prefix;
  if (server == "s1") return prefix;
  prefix.reserve(server.size() + 1);
  prefix += '/';
  prefix += server;
  return prefix;
}

Result<JsonPtr> open_session(const std::shared_ptr<Client>& client, std::string_view user,
                             std::string_view password, std::string_view server) {
  const Endpoints& ep = *client->endpoints;
  const Json portal_body = {
      {"password", std::string(password)}, {"remember", false}, {"username", std::string(user)}};
  auto portal = http_request(*client, HttpMethod::post, ep.path("portal_login"), portal_body,
                             std::nullopt, SendRule::read);
  if (!portal) return portal.error();

  const std::string ticket = json_string(*portal, "ticket");
  if (ticket.empty())
    return fail(ErrorKind::refused,
                non_empty_or(json_string(*portal, "message"), "Đăng nhập cổng thất bại"));

  const Json& servers = json_member(*portal, "servers");
  bool found = false;
  std::string ids;
  if (servers.is_array()) {
    for (std::size_t i = 0; i < servers.size(); ++i) {
      const std::string id = json_string(servers[i], "id");
      if (i > 0) ids += ", ";
      ids += id;
      if (!found && id == server) found = true;
    }
  }
  if (!found)
    return fail(ErrorKind::unknown_server,
                "Không thấy máy chủ " + std::string(server) + " (có: " + ids + ")");

  const std::string prefix = server_prefix(server);
  const Json exchange_body = {{"thietBi", client->device_id}, {"ticket", ticket}};
  auto exchange = http_request(*client, HttpMethod::post, prefix + ep.path("ticket_exchange"),
                               exchange_body, std::nullopt, SendRule::read);
  if (!exchange) return exchange.error();

  const std::string token = json_string(*exchange, "token");
  if (token.empty())
    return fail(ErrorKind::refused,
                non_empty_or(json_string(*exchange, "message"), "Đổi ticket thất bại"));

  // Only an object replaces the cached player.
  JsonPtr player;
  const Json& p = json_member(*exchange, "player");
  if (p.is_object()) player = std::make_shared<const Json>(std::move((*exchange)["player"]));
  client->session.with([&](ClientSession& s) {
    s.token = token;
    s.prefix = prefix;
    s.player = player;
    s.snap = "0";
    s.snap_base.clear();
  });
  return cached_player(*client);
}

Result<JsonPtr> portal_login(const std::shared_ptr<Client>& client, std::string_view user,
                             std::string_view password, std::string_view server) {
  Result<JsonPtr> player = open_session(client, user, password, server);
  if (player) start_keep_alive(client);
  return player;
}

Result<void> register_account(Client& client, std::string_view user, std::string_view password) {
  const Json body = {{"password", std::string(password)}, {"username", std::string(user)}};
  Result<Json> reply =
      http_request(client, HttpMethod::post, client.endpoints->path("registration"), body,
                   std::nullopt, SendRule::write);
  if (!reply) return reply.error();
  if (const Json& ok = json_member(*reply, "ok"); ok.is_boolean() && !ok.get<bool>())
    return fail(ErrorKind::refused,
                non_empty_or(json_string(*reply, "message"), "Đăng ký thất bại"));
  return {};
}

void start_keep_alive(const std::shared_ptr<Client>& client) {
  client->keepalive_stop->store(false);
  start_detached_or_abort(
      [weak = std::weak_ptr<Client>(client), stop = client->keepalive_stop,
       pauses = client->options.keepalive_pauses,
       pause = client->options.keepalive_pause] { keep_alive_loop(weak, stop, pauses, pause); });
}

void keep_alive_loop(const std::weak_ptr<Client>& weak, const std::shared_ptr<StopFlag>& stop,
                     int pauses, std::chrono::milliseconds pause) {
  for (;;) {
    // One sleep to the next keep-alive, which a logout or the client's end cuts short.
    release_unused_stack();
    if (stop->wait_for(pause * pauses)) return;
    // Held only for this pass, so a dropped client ends the thread.
    const std::shared_ptr<Client> client = weak.lock();
    if (!client || stop->load()) return;
    const auto [token, prefix] =
        client->session.with([](const ClientSession& s) { return std::pair(s.token, s.prefix); });
    if (token.empty()) continue;
    (void)http_request(*client, HttpMethod::post, prefix + client->endpoints->path("keep_alive"),
                       Json::object(), token, SendRule::write);
  }
}

void logout_job(const std::shared_ptr<Client>& client) {
  client->keepalive_stop->store(true);
  const auto [token, prefix] =
      client->session.with([](const ClientSession& s) { return std::pair(s.token, s.prefix); });
  if (!token.empty()) {
    (void)http_request(*client, HttpMethod::post, prefix + client->endpoints->path("logout"),
                       Json{{"ticket", ""}}, token, SendRule::write);
  }
  client->session.with([](ClientSession& s) {
    s.token.clear();
    s.player = nullptr;
  });
}

}  // namespace omra
