#include "client/http_agent.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <string_view>

#include "client/curl_setup.h"

namespace omra {
namespace {

// Idle handles kept for reuse; more may exist while many threads send at once.
constexpr std::size_t kMaxIdleHandles = 4;

struct Transfer {
  std::string body;
  std::size_t cap = 0;
  bool over_cap = false;
  bool request_sent = false;
  int sends = 0;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (n > t->cap - t->body.size()) {
    t->over_cap = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// Notes whether any byte of the request itself went out (a proxy's CONNECT does not count).
int on_debug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (type == CURLINFO_HEADER_OUT) {
    static constexpr char kConnect[] = "CONNECT ";
    const std::size_t k = sizeof kConnect - 1;
    if (size >= k && std::memcmp(data, kConnect, k) == 0) return 0;
    t->request_sent = true;
    // Each request begins with its request line; later pieces of the same header do not.
    const std::string_view head(data, size);
    if (head.starts_with("GET ") || head.starts_with("POST ")) ++t->sends;
  } else if (type == CURLINFO_DATA_OUT) {
    t->request_sent = true;
  }
  return 0;
}

}  // namespace

std::string mask_credentials(std::string text, const std::string& secret) {
  if (!secret.empty()) {
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + 3)) {
      text.replace(at, secret.size(), "***");
    }
  }
  for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
    const std::size_t start = at + 3;
    const std::size_t end = text.find_first_of("/?# \t\r\n\"'<>", start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    const std::size_t userinfo_end = text.rfind('@', stop == 0 ? 0 : stop - 1);
    if (userinfo_end == std::string::npos || userinfo_end < start) continue;
    if (text.compare(start, userinfo_end - start, "***") == 0) continue;
    text.replace(start, userinfo_end - start, "***");
  }
  return text;
}

HttpAgent::HttpAgent(HttpAgentOptions options) : options_(std::move(options)) {
  curl_init_once();
  if (options_.proxy.empty()) return;
  CURLU* u = curl_url();
  if (curl_url_set(u, CURLUPART_URL, options_.proxy.c_str(),
                   CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    for (const unsigned flags : {0u, static_cast<unsigned>(CURLU_URLDECODE)}) {
      char* password = nullptr;
      if (curl_url_get(u, CURLUPART_PASSWORD, &password, flags) == CURLUE_OK && password) {
        if (*password != '\0') secrets_.emplace_back(password);
        curl_free(password);
      }
    }
  }
  curl_url_cleanup(u);
}

HttpAgent::~HttpAgent() {
  for (void* h : idle_) curl_easy_cleanup(static_cast<CURL*>(h));
}

void* HttpAgent::acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      void* h = idle_.back();
      idle_.pop_back();
      return h;
    }
  }
  return curl_easy_init();
}

void HttpAgent::release(void* handle) {
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxIdleHandles) {
      idle_.push_back(handle);
      return;
    }
  }
  curl_easy_cleanup(static_cast<CURL*>(handle));
}

HttpOutcome HttpAgent::perform(const HttpExchange& ex) {
  HttpOutcome out;
  CURL* h = static_cast<CURL*>(acquire());
  if (h == nullptr) {
    out.error = "curl_easy_init failed";
    return out;
  }
  // Options go back to their defaults; the handle's idle connections and TLS sessions stay.
  curl_easy_reset(h);

  Transfer t;
  t.cap = options_.max_reply_bytes;
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& line : ex.headers) headers = curl_slist_append(headers, line.c_str());
  // The HTTP client's own extras that the fixed header set does not have.
  headers = curl_slist_append(headers, "Accept:");
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(h, CURLOPT_URL, ex.url.c_str());
  // TLS always verified; redirects are judged by the caller (same origin only).
  set_transfer_basics(h, options_.proxy, options_.request_timeout);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connect_timeout.count()));
  // TLS 1.2 or newer.
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  if (ex.get) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(ex.has_body ? ex.body.size() : 0));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, ex.has_body ? ex.body.c_str() : "");
  }
  if (ex.fresh_connection) curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, on_debug);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &t);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);

  const CURLcode rc = curl_easy_perform(h);
  out.sends = t.sends;
  if (rc == CURLE_OK) {
    out.replied = true;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.status);
    char* location = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
      out.redirect_url = location;
    out.body = std::move(t.body);
  } else {
    out.over_cap = t.over_cap;
    out.may_have_reached = t.request_sent;
    std::string description;
    if (t.over_cap) {
      description = "thân phản hồi vượt quá " + std::to_string(options_.max_reply_bytes) + " byte";
    } else {
      description = errbuf[0] != '\0' ? std::string(errbuf) : curl_easy_strerror(rc);
      while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
        description.pop_back();
    }
    description = mask_credentials(std::move(description));
    for (const auto& secret : secrets_)
      description = mask_credentials(std::move(description), secret);
    out.error = std::move(description);
  }

  // The handle must not keep pointers into this call's locals.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
  curl_slist_free_all(headers);
  release(h);
  return out;
}

}  // namespace omra
