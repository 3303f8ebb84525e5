#pragma once
// One account's HTTP agent, safe for several threads at once. Its connections, TLS sessions and
// name lookups live in a libcurl share of its own, at most two connections in all; its
// transfers run on the process's transfer loop, which the thread that sends drives or waits on
// holding no lock of the account. It runs at most two transfers at once and keeps one easy
// handle from one request to the next. So an account holds its connections and no other
// descriptor.

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
  // The failure is this machine's and nothing was sent: no descriptor was free (EMFILE or
  // ENFILE in `descriptor_shortage`) or no transfer loop could be had.
  bool local_failure = false;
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

  const HttpAgentOptions& options() const { return options_; }
  // Transfers handed to the transfer loop so far (each goes on the wire at most once).
  std::uint64_t transfers() const { return transfers_.load(); }

  struct Transfer;

 private:
  // A handle for one transfer, the kept one when it is free: waits while two transfers run.
  // nullptr when libcurl has none to give.
  CURL* take_handle();
  // Back from a transfer: reset and kept for the next one, or let go when one is kept already.
  void give_back(CURL* handle);
  // Sets every option of `exchange` on a reset handle.
  void configure(CURL* handle, const HttpExchange& exchange, Transfer& transfer,
                 curl_slist* headers);
  HttpOutcome outcome_of(CURL* handle, Transfer& transfer);

  const HttpAgentOptions options_;
  // The proxy password, as written and decoded, masked in every error text.
  std::vector<std::string> secrets_;
  // Connections, TLS sessions and name lookups; one lock per kind of shared data. The
  // connections are used only under the transfer loop's lock, since libcurl's shared connection
  // cache is not safe for transfers on several threads at once.
  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks_;
  std::atomic<std::uint64_t> transfers_{0};

  // Transfers running and the kept handle, under the mutex; the condition that a handle came
  // back.
  std::mutex mutex_;
  std::condition_variable handle_free_;
  int running_ = 0;
  CURL* kept_ = nullptr;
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
