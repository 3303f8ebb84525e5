#pragma once
// A small pool of libcurl easy handles, safe for several threads at once; each handle keeps its
// own idle connections, so reads reuse them.

#include <chrono>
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
};

struct HttpExchange {
  std::string url;
  bool get = false;
  // Sent only when has_body (POST).
  bool has_body = false;
  std::string body;
  // Complete header lines "Name: value", in order.
  std::vector<std::string> headers;
  // A new connection, never a reused one: the HTTP client would silently resend on a reused
  // connection that dies before any reply.
  bool fresh_connection = false;
};

struct HttpOutcome {
  // True when a reply (any status) was read whole.
  bool replied = false;
  long status = 0;
  std::string body;
  // The absolute target of a redirect reply, "" when there is none.
  std::string redirect_url;
  // Failure: the description (credentials masked), whether any byte of the request may have
  // left for the server, and whether the reply was refused for its size.
  std::string error;
  bool may_have_reached = false;
  // How many times the request went out: the HTTP client resends on its own when a reused
  // connection dies before any reply.
  int sends = 0;
  bool over_cap = false;
};

class HttpAgent {
 public:
  explicit HttpAgent(HttpAgentOptions options);
  ~HttpAgent();
  HttpAgent(const HttpAgent&) = delete;
  HttpAgent& operator=(const HttpAgent&) = delete;

  // One request, no redirect followed.
  HttpOutcome perform(const HttpExchange& exchange);

  const HttpAgentOptions& options() const { return options_; }

 private:
  void* acquire();
  void release(void* handle);

  const HttpAgentOptions options_;
  // The proxy password, as written and decoded, masked in every error text.
  std::vector<std::string> secrets_;
  std::mutex mutex_;
  std::vector<void*> idle_;
};

// Replaces the user information of every URL in `text` ("scheme://user:pass@host") with "***",
// and any occurrence of `secret` when it is not empty.
std::string mask_credentials(std::string text, const std::string& secret = {});

}  // namespace omra
