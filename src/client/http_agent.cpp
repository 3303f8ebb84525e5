#include "client/http_agent.h"

#include <curl/curl.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "client/curl_setup.h"
#include "client/transfer_loop.h"
#include "data/open_file_limit.h"

namespace omra {
namespace {

// Transfers of one agent at once: each has a connection of its own, and the share holds at
// most this many.
constexpr int kMaxRunning = static_cast<int>(TransferLoop::kMaxConnectionsPerShare);

}  // namespace

struct HttpAgent::Transfer {
  std::string body;
  std::size_t cap = 0;
  bool over_cap = false;
  std::size_t header_bytes = 0;
  bool headers_over_cap = false;
  // The blank line that ends a reply's header block has come (a later status line, after an
  // interim reply, starts another).
  bool header_block_done = false;
  bool request_sent = false;
  int sends = 0;
  char* errbuf = nullptr;
  // The failure that made the HTTP client try to resend, when that resend was refused.
  std::string refused_resend_after;
  int descriptor_shortage = 0;
  CURLcode result = CURLE_OK;
};

namespace {

using Transfer = HttpAgent::Transfer;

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

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t->header_bytes += n;
  if (t->header_bytes > kMaxReplyHeaderBytes) {
    t->headers_over_cap = true;
    return 0;  // aborts the transfer
  }
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) t->header_block_done = false;
  if (line == "\r\n" || line == "\n") t->header_block_done = true;
  return n;
}

// Called before every send of the transfer, the HTTP client's own resends included: a request
// whose reused connection died before any reply is never sent again here, so the caller's
// bound on attempts holds on the wire.
int on_before_send(void* user, char*, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  if (++t->sends == 1) return CURL_PREREQFUNC_OK;
  // A reset or a broken TLS record has been described already; a plain close has not, and
  // reads as libcurl says it on a connection of its own.
  t->refused_resend_after =
      t->errbuf[0] != '\0' ? std::string(t->errbuf) : "Empty reply from server";
  return CURL_PREREQFUNC_ABORT;
}

// Opens the transfer's sockets as libcurl would, close-on-exec, and notes a shortage of
// descriptors, which libcurl reports only as a failed connect.
curl_socket_t open_socket(void* user, curlsocktype, curl_sockaddr* address) {
  const curl_socket_t fd =
      ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd == CURL_SOCKET_BAD && is_descriptor_shortage(errno))
    static_cast<Transfer*>(user)->descriptor_shortage = errno;
  return fd;
}

// Failures that a shortage of descriptors shows as when libcurl loses the errno: a name lookup
// or a certificate file that could not be opened, a connect or set-up that failed.
bool may_be_descriptor_shortage(CURLcode rc) {
  return rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY ||
         rc == CURLE_COULDNT_CONNECT || rc == CURLE_SSL_CACERT_BADFILE ||
         rc == CURLE_SSL_CERTPROBLEM || rc == CURLE_OUT_OF_MEMORY || rc == CURLE_FAILED_INIT;
}

// Notes whether any byte of the request itself went out (a proxy's CONNECT does not count).
int on_debug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (type == CURLINFO_HEADER_OUT) {
    static constexpr char kConnect[] = "CONNECT ";
    const std::size_t k = sizeof kConnect - 1;
    if (size >= k && std::memcmp(data, kConnect, k) == 0) return 0;
    t->request_sent = true;
  } else if (type == CURLINFO_DATA_OUT) {
    t->request_sent = true;
  }
  return 0;
}

void lock_share(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  (*static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(user))[data].lock();
}

void unlock_share(CURL*, curl_lock_data data, void* user) {
  (*static_cast<std::array<std::mutex, CURL_LOCK_DATA_LAST>*>(user))[data].unlock();
}

}  // namespace

long reuse_max_idle_seconds(std::chrono::seconds window) {
  const auto seconds = static_cast<long>(window.count());
  return seconds > 1 ? seconds - 1 : 0L;
}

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
  // After curl's global set-up, which an initializer would run before.
  share_ = curl_share_init();  // NOLINT(cppcoreguidelines-prefer-member-initializer)
  if (share_ != nullptr) {
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, lock_share);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, unlock_share);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, &share_locks_);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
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
  // No transfer runs any more; the share closes the connections.
  if (kept_ != nullptr) curl_easy_cleanup(kept_);
  if (share_ != nullptr) curl_share_cleanup(share_);
}

CURL* HttpAgent::take_handle() {
  CURL* handle = nullptr;
  {
    std::unique_lock lock(mutex_);
    handle_free_.wait(lock, [this] { return running_ < kMaxRunning; });
    ++running_;
    handle = std::exchange(kept_, nullptr);
  }
  if (handle != nullptr) return handle;
  handle = curl_easy_init();
  // The share stays with the handle through every reset.
  if (handle != nullptr && share_ != nullptr) curl_easy_setopt(handle, CURLOPT_SHARE, share_);
  if (handle == nullptr) give_back(nullptr);
  return handle;
}

void HttpAgent::give_back(CURL* handle) {
  if (handle != nullptr) {
    curl_easy_reset(handle);
    // As every transfer sets it: a reset handle would touch the signals when it is cleaned up.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  }
  {
    std::lock_guard lock(mutex_);
    --running_;
    if (kept_ == nullptr) kept_ = std::exchange(handle, nullptr);
  }
  handle_free_.notify_one();
  if (handle != nullptr) curl_easy_cleanup(handle);
}

void HttpAgent::configure(CURL* h, const HttpExchange& ex, Transfer& t, curl_slist* headers) {
  curl_easy_setopt(h, CURLOPT_URL, ex.url.c_str());
  // TLS always verified; redirects are judged by the caller (same origin only).
  static const std::string kNoProxy;
  set_transfer_basics(h, ex.direct ? kNoProxy : options_.proxy, options_.request_timeout);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connect_timeout.count()));
  // TLS 1.2 or newer.
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options_.trust_pem.empty()) {
    curl_blob trust{};
    trust.data = const_cast<char*>(options_.trust_pem.data());
    trust.len = options_.trust_pem.size();
    trust.flags = CURL_BLOB_NOCOPY;
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &trust);
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  if (ex.get) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(ex.has_body ? ex.body.size() : 0));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, ex.has_body ? ex.body.c_str() : "");
  }
  if (ex.fresh_connection) {
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  } else if (ex.recent_connection_only) {
    curl_easy_setopt(h, CURLOPT_MAXAGE_CONN, reuse_max_idle_seconds(options_.write_reuse_window));
  }
  curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, open_socket);
  curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &t);
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, on_before_send);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, &t);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errbuf);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, on_debug);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &t);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
}

HttpOutcome HttpAgent::perform(const HttpExchange& ex) {
  HttpOutcome out;
  Transfer t;
  t.cap = options_.max_reply_bytes;
  char errbuf[CURL_ERROR_SIZE] = {};
  t.errbuf = errbuf;

  const auto loop = TransferLoop::shared();
  if (!loop) {
    out.local_failure = true;
    out.descriptor_shortage = is_descriptor_shortage(loop.error()) ? loop.error() : 0;
    out.error = out.descriptor_shortage != 0 ? descriptor_shortage_text(out.descriptor_shortage)
                                             : "Không chạy được vòng truyền dữ liệu: " +
                                                   std::system_category().message(loop.error());
    return out;
  }
  CURL* h = take_handle();
  if (h == nullptr) {
    out.error = "curl_easy_init failed";
    return out;
  }
  curl_slist* headers = nullptr;
  for (const auto& line : ex.headers) headers = curl_slist_append(headers, line.c_str());
  // The HTTP client's own extras that the fixed header set does not have.
  headers = curl_slist_append(headers, "Accept:");
  headers = curl_slist_append(headers, "Expect:");
  configure(h, ex, t, headers);

  transfers_.fetch_add(1);
  t.result = (*loop)->perform(h);
  out = outcome_of(h, t);
  give_back(h);
  curl_slist_free_all(headers);
  return out;
}

HttpOutcome HttpAgent::outcome_of(CURL* h, Transfer& t) {
  HttpOutcome out;
  if (t.result == CURLE_OK) {
    out.replied = true;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.status);
    char* location = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
      out.redirect_url = location;
    out.body = std::move(t.body);
    return out;
  }
  if (t.descriptor_shortage == 0 && may_be_descriptor_shortage(t.result))
    t.descriptor_shortage = probe_descriptor_shortage();
  // libcurl reports a header line past its own limit as out of memory, and describes it no
  // further.
  if (t.result == CURLE_OUT_OF_MEMORY && t.request_sent && !t.header_block_done)
    t.headers_over_cap = true;
  out.over_cap = t.over_cap || t.headers_over_cap;
  out.may_have_reached = t.request_sent;
  out.descriptor_shortage = t.request_sent ? 0 : t.descriptor_shortage;
  out.local_failure = out.descriptor_shortage != 0;
  std::string description;
  if (t.over_cap) {
    description = "thân phản hồi vượt quá " + std::to_string(options_.max_reply_bytes) + " byte";
  } else if (t.headers_over_cap) {
    description = "tiêu đề phản hồi vượt quá " + std::to_string(kMaxReplyHeaderBytes) + " byte";
  } else if (!t.refused_resend_after.empty()) {
    // The outcome is that of the send before the refused one.
    description = std::move(t.refused_resend_after);
  } else if (out.descriptor_shortage != 0) {
    description = descriptor_shortage_text(out.descriptor_shortage);
  } else {
    description = t.errbuf[0] != '\0' ? std::string(t.errbuf) : curl_easy_strerror(t.result);
  }
  while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
    description.pop_back();
  description = mask_credentials(std::move(description));
  for (const auto& secret : secrets_)
    description = mask_credentials(std::move(description), secret);
  out.error = std::move(description);
  return out;
}

}  // namespace omra
