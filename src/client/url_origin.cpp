/*
 * Parses a URL with libcurl's URL API into its lower-cased scheme, host and port, and uses that
 * origin to tell plain http to this machine.
 */
#include "client/url_origin.h"

#include <curl/curl.h>

#include "client/loopback_host.h"
#include "data/ascii.h"

namespace omra {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = ascii_lower(c);
  return s;
}

}  // namespace

std::optional<UrlOrigin> url_origin(const std::string& url) {
  // c_str() would end the text at the first NUL, so libcurl would parse a shorter URL than the
  // caller holds.
  if (url.find('\0') != std::string::npos) return std::nullopt;
  CURLU* u = curl_url();
  if (u == nullptr) return std::nullopt;
  std::optional<UrlOrigin> out;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in the scheme's port when none is written, e.g. "443" for an https
    // URL, so origins that differ only in writing the port compare equal.
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      out = UrlOrigin{lower(scheme), lower(host), port};
    }
    // All three are freed whether or not the gets succeeded; a part never filled is still null.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return out;
}

bool is_loopback_http(const std::string& url) {
  const std::optional<UrlOrigin> origin = url_origin(url);
  return origin && origin->scheme == "http" && is_loopback_host(origin->host);
}

}  // namespace omra
