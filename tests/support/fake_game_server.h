#pragma once
// The fake game server: a real HTTP server on 127.0.0.1 (cpp-httplib) that answers every path of
// the endpoints file with a plausible default, or with replies scripted per command name or per
// path, and records every request.
//
// [SECTION] FakeReply      what one request gets: JSON or raw body, status, headers, delay, or a
//                          connection dropped before any reply
// [SECTION] RecordedRequest  one entry of the request log
// [SECTION] FakeGameServer   start, script, read the log, stop
// [SECTION] Scenario files   the JSON form of scripted replies (standalone program and tests)
//
// Looking up the reply of a request, the first scripted key that matches wins:
//   1. the command name, for a POST to (prefix +) the command path whose body has "command";
//   2. the request target exactly as sent, with its query ("/s2/api/game/player?snap=0");
//   3. the path without the query ("/s2/api/game/player");
//   4. the path with its server prefix removed ("/api/game/player");
// else the default reply of the path's role, else 404 {"message": "not found"}. The realtime path
// (a WebSocket, not served here) and the two portrait pieces answer 404 unless scripted.
//
// Destroy the clients of a test before its server: a connection a client still keeps alive holds
// the server's stop for up to `keep_alive_seconds`.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "client/endpoints.h"
#include "data/json.h"

namespace httplib {
class Server;
}

namespace omra::test {

// ---------------------------------------------------------------- [SECTION] FakeReply
struct FakeReply {
  enum class Action {
    kReply,
    // Close the connection after reading the request, before any byte of a reply.
    kDrop,
    // kDrop when the request came on a connection that already carried one; else kReply.
    kDropIfReused,
  };

  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};
  Action action = Action::kReply;

  static FakeReply json(const Json& value, int status = 200);
  static FakeReply text(std::string body, int status = 200,
                        std::string content_type = "text/html; charset=utf-8");
  static FakeReply drop();
  static FakeReply drop_if_reused(FakeReply otherwise);
  static FakeReply redirect(int status, std::string location);
  // Waits before answering (or dropping).
  FakeReply after(std::chrono::milliseconds wait) &&;
};

// ---------------------------------------------------------------- [SECTION] RecordedRequest
struct RecordedRequest {
  std::string method;
  // The target as sent, query included.
  std::string target;
  // Without the query.
  std::string path;
  // Names in lower case; httplib does not keep their order.
  std::multimap<std::string, std::string> headers;
  std::string body;
  // The body parsed, when it is JSON.
  std::optional<Json> json;
  // The "command" of a command POST, else "".
  std::string command;
  // Which connection carried it (the client's port) and how many requests that connection had
  // carried before (0 = first).
  int remote_port = 0;
  int earlier_on_connection = 0;
  // Over TLS: whether that connection's handshake resumed an earlier session.
  bool tls_resumed = false;

  // The value of a header (case-insensitive name), nullopt when absent.
  std::optional<std::string> header(std::string_view name) const;
};

// ---------------------------------------------------------------- [SECTION] FakeGameServer
struct FakeServerOptions {
  // Idle kept-alive connections are closed after this long.
  int keep_alive_seconds = 1;
  // Endpoints served (paths and command path); nullptr = the built-in ones.
  std::shared_ptr<const Endpoints> endpoints;
  // Serve https with the test authority's certificate for 127.0.0.1 (test_authority.h); a
  // client trusts it through ClientOptions::trust_pem.
  bool tls = false;
  // The loopback address listened on: 127.0.0.1, another address of 127.0.0.0/8, or ::1.
  std::string host = "127.0.0.1";
  // Keep every request for requests() and wait_for(); a server that runs for millions of
  // requests and is only counted (the standalone program) keeps none.
  bool keep_log = true;
};

class FakeGameServer {
 public:
  using Handler = std::function<FakeReply(const RecordedRequest&)>;

  // Listens on a free port of its host (or `port` when not 0) and serves at once.
  explicit FakeGameServer(FakeServerOptions options = {}, int port = 0);
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  int port() const { return port_; }
  bool tls() const { return tls_; }
  // "http://127.0.0.1:<port>" ("http://[::1]:<port>" on ::1), or "https://..." over TLS.
  std::string origin() const;
  // The served endpoints with this server as web origin.
  Endpoints endpoints_for_test() const;
  std::shared_ptr<const Endpoints> shared_endpoints_for_test() const;

  // Every later request matching `key` (see the lookup order above) gets `reply`.
  void script(const std::string& key, FakeReply reply);
  // Requests matching `key` get the replies in turn; the last one repeats.
  void script_sequence(const std::string& key, std::vector<FakeReply> replies);
  // The reply is computed per request.
  void script_handler(const std::string& key, Handler handler);
  void clear_scripts();

  // The request log, oldest first.
  std::vector<RecordedRequest> requests() const;
  // Those whose command name or path (prefix removed or not) equals `key`.
  std::vector<RecordedRequest> requests_to(std::string_view key) const;
  std::size_t count(std::string_view key) const;
  void clear_requests();
  // Waits until at least `n` requests match `key`; false on time-out.
  bool wait_for(std::string_view key, std::size_t n,
                std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

  // Connections accepted and requests received so far (also when the log is not kept).
  std::size_t connections() const { return connections_.load(); }
  std::size_t requests_received() const { return requests_received_.load(); }
  // Sockets of this process connected to this server: the ends that clients hold open, also
  // those the server has already closed and the client has not yet noticed. A port is the
  // `remote_port` of the requests its connection carried.
  std::size_t client_sockets() const { return client_ports().size(); }
  std::vector<int> client_ports() const;
  // The last request of each connection the server still holds open (none for a connection
  // that has carried no request yet).
  std::vector<RecordedRequest> last_requests_of_open_connections() const;
  // Closes every connection the server holds (as a server's idle time-out does).
  void close_connections() const;

  // Called with each request as it is logged (the standalone program writes its log file).
  void on_request(std::function<void(const RecordedRequest&)> observer);

  // The default reply of a role's path (portal_login, ticket_exchange, command, ...).
  FakeReply default_reply(std::string_view role, const RecordedRequest& request);
  // The player document of the default replies.
  static Json default_player();

 private:
  struct Script {
    std::vector<FakeReply> sequence;
    std::size_t next = 0;
    Handler handler;
  };

  FakeReply reply_for(const RecordedRequest& request);
  std::string strip_prefix(const std::string& path) const;
  std::string role_of(const std::string& path_without_prefix) const;
  bool matches(const RecordedRequest& r, std::string_view key) const;

  const std::shared_ptr<const Endpoints> endpoints_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
  int port_ = 0;
  const bool tls_;
  const std::string host_;
  const bool keep_log_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> connections_{0};
  std::atomic<std::size_t> requests_received_{0};

  mutable std::mutex mutex_;
  mutable std::condition_variable logged_;
  std::map<std::string, Script> scripts_;
  std::vector<RecordedRequest> log_;
  // By connection number.
  std::map<std::size_t, RecordedRequest> last_on_open_;
  std::function<void(const RecordedRequest&)> observer_;
  int tokens_issued_ = 0;
};

// The path of a role of the built-in endpoints ("player" -> "/api/game/player"), which the server
// answers unless given other endpoints: tests name what they script and count by role, as the
// client does. An unknown role ends the test program, naming the role.
const std::string& role_path(std::string_view role);

// ---------------------------------------------------------------- [SECTION] Scenario files
// A scenario document: {"replies": {key: reply or [reply, ...]}}, where a reply is
// {"status": 200, "json": value} or {"status": 200, "body": "text", "content_type": "..."},
// optionally with "headers": {name: value}, "delay_ms": n and "action": "drop" or
// "drop_if_reused". Returns false with a message for a malformed document.
bool load_scenario(FakeGameServer& server, const Json& scenario, std::string* error);
std::optional<FakeReply> reply_from_json(const Json& v, std::string* error);

// One line of the standalone program's request log.
Json request_to_json(const RecordedRequest& r);

}  // namespace omra::test
