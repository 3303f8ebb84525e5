#pragma once
// The scheme, host and port of a URL as libcurl's URL parser reads them: the place a request to
// that URL really goes, which a look at the text alone can get wrong.

#include <optional>
#include <string>

namespace omra {

struct UrlOrigin {
  // Scheme and host in lower case; the port in decimal, the scheme's default when none is given.
  std::string scheme;
  std::string host;
  std::string port;
  friend bool operator==(const UrlOrigin&, const UrlOrigin&) = default;
};

// Nothing for text the parser refuses, or that holds a NUL, which would cut it where the parser
// reads it.
std::optional<UrlOrigin> url_origin(const std::string& url);

// Plain http to this machine (is_loopback_host of the parsed host): such a request goes direct,
// never through a proxy, which would read it in clear text.
bool is_loopback_http(const std::string& url);

}  // namespace omra
