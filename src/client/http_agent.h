#pragma once
// One account's HTTP agent, safe for several threads at once. Its connections, TLS sessions and
// name lookups live in a libcurl share, at most two connections in all; a transfer's easy handle
// exists only while it runs, and the one multi handle that drives the agent's transfers only
// while they come: it goes once the agent has been idle for a while. So an idle account holds
// only its two connections, and a busy one two more descriptors: the multi handle's wake-up pair.

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace omra {

struct HttpAgentOptions {
  std::chrono::milliseconds request_timeout{30000};
  std::chrono::milliseconds connect_timeout{30000};
  std::size_t max_reply_bytes = std::size_t{64} << 20;
  // "" = direct connection (never the HTTP client's own environment lookup).
  std::string proxy;
  // A request that is not resent reuses only a connection used within this many whole seconds
  // (at least 1): rounds are bursts, and this stays under the usual server keep-alive time-outs.
  std::chrono::seconds write_reuse_window{2};
  // The multi handle outlives a burst of requests by this long (see release_when_idle): a
  // round's requests follow each other closely, and making one costs more than a request.
  std::chrono::milliseconds multi_linger{2000};
  // Roots trusted in place of the system's, PEM; "" = the system's. Only tests set it.
  std::string trust_pem;
};

struct HttpExchange {
  std::string url;
  bool get = false;
  // Sent only when has_body (POST).
  bool has_body = false;
  std::string body;
  // Complete header lines "Name: value", in order.
  std::vector<std::string> headers;
  // A new connection, never a reused one (resends after a failure).
  bool fresh_connection = false;
  // Reuse only a connection used within the write reuse window (requests that are not resent).
  bool recent_connection_only = false;
  // Never through the proxy: plain http to this machine stays on it.
  bool direct = false;
};

struct HttpOutcome {
  // True when a reply (any status) was read whole.
  bool replied = false;
  long status = 0;
  std::string body;
  // The absolute target of a redirect reply, "" when there is none.
  std::string redirect_url;
  // Failure: the description (credentials masked), whether any byte of the request may have
  // left for the server, and whether the reply was refused for its size (body or headers).
  std::string error;
  bool may_have_reached = false;
  bool over_cap = false;
  // EMFILE or ENFILE when the request failed for want of descriptors on this machine (nothing
  // was sent), else 0.
  int descriptor_shortage = 0;
};

class HttpAgent {
 public:
  explicit HttpAgent(HttpAgentOptions options);
  ~HttpAgent();
  HttpAgent(const HttpAgent&) = delete;
  HttpAgent& operator=(const HttpAgent&) = delete;

  // One request, sent at most once on the wire (the HTTP client's own resend on a reused
  // connection is refused before it leaves), no redirect followed.
  HttpOutcome perform(const HttpExchange& exchange);

  // Drops the multi handle, and with it its wake-up pair, when no request has run for the
  // linger time. The client's keep-alive thread calls it at each of its pauses.
  void release_when_idle();

  const HttpAgentOptions& options() const { return options_; }

  struct Transfer;

 private:
  // Hands `handle` to the multi handle and returns once its transfer is done. The calling
  // thread drives every transfer of the agent while no other thread does.
  void run(CURL* handle, Transfer& transfer);
  // Drives until `mine` is done; called and returning with `lock` held, which it releases
  // while it waits on the network.
  void drive(std::unique_lock<std::mutex>& lock, Transfer& mine);
  void finish(CURL* handle, int result);

  const HttpAgentOptions options_;
  // The proxy password, as written and decoded, masked in every error text.
  std::vector<std::string> secrets_;
  // Connections, TLS sessions and name lookups; one lock per kind of shared data. Only the
  // thread that drives touches the connections, since libcurl's shared connection cache is not
  // safe for transfers on several threads at once.
  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks_;

  std::mutex mutex_;
  std::condition_variable done_;
  // While transfers run, and for the linger time after the last one.
  CURLM* multi_ = nullptr;
  std::chrono::steady_clock::time_point last_done_;
  // Handed over by threads that do not drive; the driver adds them to the multi handle.
  std::vector<CURL*> to_add_;
  int in_flight_ = 0;
  bool driving_ = false;
};

// The reply's header block, all lines together, is held to this; libcurl refuses a longer
// single line itself.
inline constexpr std::size_t kMaxReplyHeaderBytes = CURL_MAX_HTTP_HEADER;

// libcurl's longest idle time, in whole seconds, of a connection it may reuse, for a write reuse
// window: it reuses while the idle time is not greater, so a window of N seconds is N - 1.
long reuse_max_idle_seconds(std::chrono::seconds window);

// Replaces the user information of every URL in `text` ("scheme://user:pass@host") with "***",
// and any occurrence of `secret` when it is not empty.
std::string mask_credentials(std::string text, const std::string& secret = {});

}  // namespace omra
