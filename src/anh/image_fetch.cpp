/*
 * Downloads one response body over libcurl into a capped in-memory sink. on_body fills the Sink
 * and stops the transfer once the cap is reached, and fetch_body then counts such a cut transfer
 * as a read one. It gives the body only when the status is below 400 and the body is not empty.
 */
#include "anh/image_fetch.h"

#include <curl/curl.h>

#include "client/curl_setup.h"

namespace omra {
namespace {

struct Sink {
  std::string body;
  std::size_t cap = 0;
  bool cut = false;
};

// Returning fewer bytes than were offered makes libcurl stop with CURLE_WRITE_ERROR. Example: cap
// 2,000,000, 1,999,000 bytes held, a 16,384-byte chunk gives room 1,000, which is kept, and cut is
// set.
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

}  // namespace

std::optional<std::string> fetch_body(const std::string& url, const FetchOptions& options) {
  curl_init_once();
  CURL* h = curl_easy_init();
  if (h == nullptr) return std::nullopt;
  Sink sink;
  sink.cap = options.max_bytes;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // The proxy is the caller's choice.
  set_transfer_basics(h, options.proxy, options.timeout);
  // Portraits may be served through redirects; never to plain http.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Redirects may land only on https URLs, at most kMaxRedirects of them.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  if (!options.ca_pem.empty()) {
    // CURL_BLOB_COPY makes libcurl copy the PEM bytes, so the blob may go out of scope before the
    // transfer runs.
    curl_blob roots{const_cast<char*>(options.ca_pem.data()), options.ca_pem.size(),
                    CURL_BLOB_COPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &roots);
  }
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(h);
  // Stays 0 when no response arrived.
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  // A write error counts as a read only when on_body caused it by cutting the body.
  const bool read = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && sink.cut);
  if (!read || status >= 400 || sink.body.empty()) return std::nullopt;
  return std::move(sink.body);
}

}  // namespace omra
