/*
 * Builds one logged-out client session. A helper copies the client options into HTTP agent options
 * together with the proxy already chosen. The device identifier is derived from the wall clock and
 * the process id through a xorshift. The proxy comes from the environment and is kept only when
 * libcurl parses it with one of six proxy schemes. The constructor depends on member declaration
 * order: the agent is built from the proxy member, so the proxy must be declared first. new_client
 * turns off SIGPIPE before any client exists.
 */
#include "client/client.h"

#include <curl/curl.h>
#include <unistd.h>

#include "client/sigpipe.h"
#include "data/proxy_env.h"

namespace omra {
namespace {

HttpAgentOptions agent_options(const ClientOptions& o, const std::string& proxy) {
  HttpAgentOptions a;
  a.request_timeout = o.request_timeout;
  a.connect_timeout = o.connect_timeout;
  a.max_reply_bytes = o.max_reply_bytes;
  a.proxy = proxy;
  a.write_reuse_window = o.write_reuse_window;
  a.trust_pem = o.trust_pem;
  return a;
}

}  // namespace

std::string make_device_id(unsigned __int128 nanos, std::uint32_t pid) {
  static constexpr char kHex[] = "0123456789abcdef";
  // A nanosecond count that fits in 64 bits never overlaps the pid, which sits in the upper 64
  // bits.
  unsigned __int128 x = nanos ^ (static_cast<unsigned __int128>(pid) << 64);
  std::string id = "orin-auto-";
  // Each round is one xorshift step, and its low four bits pick one hex digit. An input of zero
  // (nanos 0 and pid 0) stays zero and gives twelve '0' digits.
  for (int i = 0; i < 12; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    id += kHex[static_cast<unsigned>(x & 0x0f)];
  }
  return id;
}

std::string make_device_id() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  unsigned __int128 nanos = 0;
  // A clock before 1970 leaves nanos at 0 rather than wrapping a negative count into a huge
  // unsigned value.
  if (ts.tv_sec >= 0) {
    nanos = static_cast<unsigned __int128>(ts.tv_sec) * 1000000000u +
            static_cast<unsigned __int128>(ts.tv_nsec);
  }
  return make_device_id(nanos, static_cast<std::uint32_t>(getpid()));
}

std::string choose_proxy(const std::string& from_environment) {
  if (from_environment.empty()) return {};
  // A value the HTTP client cannot read as a proxy URL means a direct connection.
  CURLU* u = curl_url();
  // GUESS_SCHEME lets a value such as "host:3128" parse without a scheme. NON_SUPPORT_SCHEME
  // accepts schemes this libcurl build lacks, so the list below makes the decision.
  bool ok = curl_url_set(u, CURLUPART_URL, from_environment.c_str(),
                         CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  if (ok) {
    char* scheme = nullptr;
    ok = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr;
    if (ok) {
      const std::string s = scheme;
      ok = s == "http" || s == "https" || s == "socks4" || s == "socks4a" || s == "socks5" ||
           s == "socks5h";
    }
    curl_free(scheme);
  }
  curl_url_cleanup(u);
  return ok ? from_environment : std::string();
}

// The endpoints initialiser reads the moved-in member, not o. The agent initialiser reads proxy,
// so proxy must stay declared before agent.
Client::Client(ClientOptions o)
    : options(std::move(o)),
      endpoints(options.endpoints ? options.endpoints : shared_endpoints()),
      device_id(make_device_id()),
      proxy(choose_proxy(proxy_from_environment())),
      agent(agent_options(options, proxy)),
      keepalive_stop(std::make_shared<StopFlag>()) {}

// The flag is shared, so it outlives the client for the keep-alive thread that still holds it.
Client::~Client() {
  // Nobody holds the client any more; its keep-alive thread wakes and ends.
  keepalive_stop->store(true);
}

std::shared_ptr<Client> new_client(ClientOptions options) {
  // This happens before any socket exists, so a write to a closed peer cannot end the process with
  // the default SIGPIPE action.
  ignore_sigpipe();
  return std::make_shared<Client>(std::move(options));
}

}  // namespace omra
