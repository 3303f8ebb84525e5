#pragma once
// One login's session with the game's web API: device identifier, HTTP agent, keep-alive stop
// flag, the session record under its lock, and the action lock that serialises commands.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "client/endpoints.h"
#include "client/http_agent.h"
#include "data/guarded.h"
#include "data/json.h"
#include "data/stop_flag.h"

namespace omra {

// Only ever read or written under the session lock (Client::session).
struct ClientSession {
  std::string token;
  // "" for the server "s1", "/" + server code otherwise.
  std::string prefix;
  std::string snap = "0";
  std::string snap_base;
  // nullptr = none. Published documents are never changed: a merge stores a new pointer.
  JsonPtr player;
  JsonPtr static_doc;
};

inline constexpr std::size_t kMaxReplyBytes = std::size_t{64} << 20;

struct ClientOptions {
  std::chrono::milliseconds request_timeout{30000};
  std::chrono::milliseconds connect_timeout{30000};
  // The keep-alive thread sends after this many pauses of this length (30 s in all).
  int keepalive_pauses = 60;
  std::chrono::milliseconds keepalive_pause{500};
  // Replies larger than this fail while they are read.
  std::size_t max_reply_bytes = kMaxReplyBytes;
  // A write reuses only a connection used within this window (see HttpAgentOptions).
  std::chrono::seconds write_reuse_window{2};
  // Roots trusted in place of the system's (PEM); only tests set it, to their own authority.
  std::string trust_pem{};
  // nullptr = the process-wide endpoints; tests pass a loopback origin.
  std::shared_ptr<const Endpoints> endpoints;
};

struct Client {
  explicit Client(ClientOptions options);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const ClientOptions options;
  const std::shared_ptr<const Endpoints> endpoints;
  // "orin-auto-" + 12 hexadecimal digits, fixed at creation.
  const std::string device_id;
  // The proxy URL chosen from the environment when the client was built; "" = direct.
  const std::string proxy;
  HttpAgent agent;
  // Shared with the keep-alive thread, which sleeps on it; set to end it at once.
  const std::shared_ptr<StopFlag> keepalive_stop;
  Guarded<ClientSession> session;
  // Serialises commands; taken before the session lock when both are held.
  std::mutex action_lock;
};

// A logged-out client; no network traffic. Also ignores SIGPIPE process-wide on first use.
std::shared_ptr<Client> new_client(ClientOptions options = {});

// "orin-auto-" + 12 hex digits from a xorshift of (nanoseconds since 1970) ^ (pid << 64).
std::string make_device_id(unsigned __int128 nanos, std::uint32_t pid);
// From the wall clock and the current process id.
std::string make_device_id();

// The proxy a new client uses: the environment's choice when the HTTP client accepts it as a
// proxy URL, else "" (direct).
std::string choose_proxy(const std::string& from_environment);

}  // namespace omra
