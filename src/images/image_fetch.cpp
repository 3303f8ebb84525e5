#include "images/image_fetch.h"

#include <curl/curl.h>

#include <chrono>

#include "client/curl_setup.h"
#include "client/url_origin.h"

namespace omra {
namespace {

struct Sink {
  std::string body;
  std::size_t cap = 0;
  bool cut = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  const std::size_t room = sink->cap - sink->body.size();
  if (n > room) {
    sink->body.append(data, room);
    sink->cut = true;
    return 0;  // ends the transfer; what was read is kept
  }
  sink->body.append(data, n);
  return n;
}

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is_https(const std::string& url) {
  const std::optional<UrlOrigin> origin = url_origin(url);
  return origin && origin->scheme == "https";
}

}  // namespace

std::optional<std::string> fetch_body(const std::string& url, const FetchOptions& options) {
  curl_init_once();
  CURL* h = curl_easy_init();
  if (h == nullptr) return std::nullopt;
  Sink sink;
  sink.cap = options.max_bytes;
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // Redirects are followed here, one hop at a time, so each hop gets its own proxy choice.
  set_transfer_basics(h, options.proxy, options.timeout);
  if (!options.ca_pem.empty()) {
    curl_blob roots{const_cast<char*>(options.ca_pem.data()), options.ca_pem.size(),
                    CURL_BLOB_COPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &roots);
  }
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // The time-out bounds the whole download, its redirects included.
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  std::optional<std::string> out;
  std::string at = url;
  for (long redirects = 0;; ++redirects) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(h, CURLOPT_URL, at.c_str());
    // Plain http to this machine goes direct, as every request of the game client does.
    curl_easy_setopt(h, CURLOPT_PROXY, is_loopback_http(at) ? "" : options.proxy.c_str());
    sink.body.clear();
    sink.cut = false;
    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    if (rc == CURLE_OK && is_redirect(status) &&
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
      // Portraits may be served through redirects; never to plain http.
      if (redirects >= kMaxRedirects || !is_https(location)) break;
      at = location;
      continue;
    }
    const bool read = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && sink.cut);
    if (read && status < 400 && !sink.body.empty()) out = std::move(sink.body);
    break;
  }
  curl_easy_cleanup(h);
  return out;
}

}  // namespace omra
