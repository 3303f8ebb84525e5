#pragma once
// Portal login with ticket exchange, the keep-alive thread it starts, the logout job, and the
// registration of a new game account.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "client/result.h"
#include "data/json.h"
#include "data/stop_flag.h"

namespace omra {

struct Client;

// Logs a fresh client in on the server `server` (e.g. "s1"). Returns the cached player (nullptr
// when the exchange reply had no object "player"). A failed login leaves the client as it was.
// Starts no keep-alive: whoever keeps the session starts it once the session is kept.
Result<JsonPtr> open_session(const std::shared_ptr<Client>& client, std::string_view user,
                             std::string_view password, std::string_view server);

// open_session, then the keep-alive thread of the logged-in client.
Result<JsonPtr> portal_login(const std::shared_ptr<Client>& client, std::string_view user,
                             std::string_view password, std::string_view server);

// Creates the game account: POST {"password", "username"} to the registration path, with no
// server prefix and no token, sent once since it changes state on the server. A reply whose
// "ok" is the boolean false is refused with its "message" ("Đăng ký thất bại" when that is
// empty); any other reply counts as done.
Result<void> register_account(Client& client, std::string_view user, std::string_view password);

// Thread body: every `pauses` x `pause` posts a keep-alive with the session's own token. It
// sleeps until then, and ends at once when `stop` is set (as the client's last holder does).
void keep_alive_loop(const std::weak_ptr<Client>& client, const std::shared_ptr<StopFlag>& stop,
                     int pauses, std::chrono::milliseconds pause);

// Clears `keepalive_stop` and starts keep_alive_loop detached with the client's timings.
void start_keep_alive(const std::shared_ptr<Client>& client);

// Thread body: stops the keep-alive, posts the logout when there is a token, then clears the
// token and the cached player.
void logout_job(const std::shared_ptr<Client>& client);

// `first` when it is not empty, else `second`.
std::string non_empty_or(std::string first, std::string second);

// "" for the server code "s1", "/" + code otherwise.
std::string server_prefix(std::string_view server);

}  // namespace omra
