#pragma once
// The HTTP proxy named in the environment, as the realtime link tunnels through it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/result.h"

namespace omra {

inline constexpr std::uint16_t kDefaultProxyPort = 3128;

struct ProxyTarget {
  std::string host;  // without the brackets of an IPv6 literal
  std::uint16_t port = kDefaultProxyPort;
  // "user:password", percent-decoded; absent when the value names none.
  std::optional<std::string> credentials;

  friend bool operator==(const ProxyTarget&, const ProxyTarget&) = default;
};

// Only "http://" or no scheme at all can carry a CONNECT tunnel; any other scheme is refused.
Result<ProxyTarget> parse_proxy_value(std::string_view value);

// The CONNECT request for host:port, with Basic credentials when the proxy has some.
std::string proxy_connect_request(const ProxyTarget& proxy, std::string_view host,
                                  std::uint16_t port);

// True for a status line "HTTP/1.x 2xx ...": only a success opens the tunnel.
bool proxy_reply_opens_tunnel(std::string_view reply);

// "%41" becomes "A"; a "%" not followed by two hexadecimal digits stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace omra
