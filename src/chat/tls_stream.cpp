/*
 * Provides TLS over a Socket using OpenSSL. TlsContext holds a shared SSL_CTX that trusts only the
 * root certificates embedded in the program, plus any PEM anchors the caller supplies.
 * TlsStream::connect wraps the socket in a custom BIO that sends with MSG_NOSIGNAL and runs the
 * handshake with host-name checking. The stream then offers write_all, read_some and read_head. An
 * OpenSSL call that cannot finish is passed to wait_for_ssl, which polls for the event OpenSSL
 * asked for under the caller's WaitLimit before the call is repeated.
 */
#include "chat/tls_stream.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/embedded.h"

OMRA_DECLARE_BLOB(mozilla_roots)

namespace omra {
namespace {

// Returns every certificate read before the first failed read. Each X509 belongs to the caller,
// which must free it or keep it.
std::vector<X509*> parse_pem_certificates(std::string_view pem) {
  std::vector<X509*> certs;
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return certs;
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) certs.push_back(cert);
  ERR_clear_error();  // the end of the text reads as an error
  BIO_free(bio);
  return certs;
}

// Parsed once and kept for the whole run, so a link thread alive at exit touches nothing freed.
const std::vector<X509*>& builtin_roots() {
  // Never deleted and its certificates never freed, so every context built later can add the same
  // X509 objects.
  static const std::vector<X509*>* roots = [] {
    const auto blob = embedded::mozilla_roots();
    return new std::vector<X509*>(parse_pem_certificates(
        std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size())));
  }();
  return *roots;
}

std::string openssl_error(std::string_view step) {
  // Reports the oldest queued error and clears the rest, so one step's errors do not appear in the
  // next step's message.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return std::string(step) + " failed";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return std::string(step) + ": " + text;
}

// A socket BIO that sends with MSG_NOSIGNAL, so a peer that went away is an error value
// rather than SIGPIPE.
int bio_write(BIO* bio, const char* data, int size) {
  // TlsStream::connect stores the descriptor number in the BIO's data slot.
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
  // The retry flag makes SSL_get_error report WANT_WRITE, which wait_for_ssl turns into a poll for
  // POLLOUT. EINTR is treated the same way and simply retried.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    BIO_set_retry_write(bio);
  }
  return static_cast<int>(n);
}

int bio_read(BIO* bio, char* data, int size) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::recv(fd, data, static_cast<std::size_t>(size), 0);
  // A would-block read becomes WANT_READ, as for writes. A return of 0 from recv passes through as
  // the end of the stream.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    BIO_set_retry_read(bio);
  }
  return static_cast<int>(n);
}

long bio_ctrl(BIO*, int cmd, long, void*) {
  // Only flush reports success; every other control request reports 0, which is enough for a BIO
  // that buffers nothing.
  return cmd == BIO_CTRL_FLUSH ? 1 : 0;
}

int bio_create(BIO* bio) {
  // Marks the BIO usable at once; its descriptor is attached afterwards with BIO_set_data.
  BIO_set_init(bio, 1);
  return 1;
}

BIO_METHOD* nosignal_method() {
  // Built once and shared by every stream; never freed.
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "omra-socket");
    BIO_meth_set_write(m, bio_write);
    BIO_meth_set_read(m, bio_read);
    BIO_meth_set_ctrl(m, bio_ctrl);
    BIO_meth_set_create(m, bio_create);
    return m;
  }();
  return method;
}

// The socket event OpenSSL needs after a call that failed with `e`; 0 when waiting cannot help
// (an error, or the end of the stream).
short ssl_wait_events(int e) {
  if (e == SSL_ERROR_WANT_READ) return POLLIN;
  if (e == SSL_ERROR_WANT_WRITE) return POLLOUT;
  return 0;
}

// Waits as OpenSSL asks after a call that could not finish; the error when it cannot.
std::optional<ClientError> wait_for_ssl(SSL* ssl, int fd, int rc, const WaitLimit& limit,
                                        std::string_view step) {
  // SSL_get_error classifies rc from the call just made. When this function returns no error, the
  // caller repeats that call.
  const int e = SSL_get_error(ssl, rc);
  const short events = ssl_wait_events(e);
  if (events == 0) {
    // A clean TLS close (ZERO_RETURN) gets a plain message; any other result that waiting cannot
    // help takes its text from the OpenSSL error queue.
    return ClientError{ErrorKind::network, e == SSL_ERROR_ZERO_RETURN
                                               ? std::string(step) + ": connection closed"
                                               : openssl_error(step)};
  }
  const WaitResult w = wait_socket(fd, events, limit);
  if (w != WaitResult::ready) return wait_failure(w, step);
  return std::nullopt;
}

}  // namespace

std::size_t builtin_root_count() {
  return builtin_roots().size();
}

Result<TlsContext> TlsContext::create(std::string_view extra_anchors_pem) {
  // Negotiates the highest version both sides support, bounded below at TLS 1.2 just after.
  SSL_CTX* raw = SSL_CTX_new(TLS_client_method());
  if (raw == nullptr) return fail(ErrorKind::local_failure, openssl_error("TLS context"));
  TlsContext ctx;
  // The SSL_CTX is freed with the last copy of the context, including on the early failure return
  // below.
  ctx.ctx_.reset(raw, &SSL_CTX_free);
  SSL_CTX_set_min_proto_version(raw, TLS1_2_VERSION);
  SSL_CTX_set_verify(raw, SSL_VERIFY_PEER, nullptr);
  // Partial writes let SSL_write return after part of the bytes; write_all then retries from a
  // later address, which the moving-buffer mode permits.
  SSL_CTX_set_mode(raw, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // Only our own anchors: the system's store is never consulted.
  X509_STORE* store = SSL_CTX_get_cert_store(raw);
  // X509_STORE_add_cert takes its own reference, so the built-in list keeps its certificates and
  // the extra ones can be freed right after adding.
  for (X509* cert : builtin_roots()) X509_STORE_add_cert(store, cert);
  if (!extra_anchors_pem.empty()) {
    const auto extra = parse_pem_certificates(extra_anchors_pem);
    // A non-empty text holding no certificate is refused, instead of the context quietly trusting
    // only the built-in roots.
    if (extra.empty())
      return fail(ErrorKind::bad_setting, "no certificate in the extra trust anchors");
    for (X509* cert : extra) {
      X509_STORE_add_cert(store, cert);
      X509_free(cert);
    }
  }
  // Leaves the error queue empty so a later openssl_error reports only its own step.
  ERR_clear_error();
  return ctx;
}

TlsStream::TlsStream(TlsStream&& other) noexcept
    : socket_(std::move(other.socket_)), ssl_(other.ssl_) {
  other.ssl_ = nullptr;
}

TlsStream& TlsStream::operator=(TlsStream&& other) noexcept {
  if (this != &other) {
    if (ssl_ != nullptr) SSL_free(ssl_);
    ssl_ = other.ssl_;
    other.ssl_ = nullptr;
    socket_ = std::move(other.socket_);
  }
  return *this;
}

TlsStream::~TlsStream() {
  // SSL_free also frees the BIO; the socket member is destroyed after this body and closes the
  // descriptor. No TLS close_notify is sent.
  if (ssl_ != nullptr) SSL_free(ssl_);
}

Result<TlsStream> TlsStream::connect(const TlsContext& ctx, Socket socket, const std::string& host,
                                     const WaitLimit& limit) {
  SSL* ssl = SSL_new(ctx.get());
  if (ssl == nullptr) return fail(ErrorKind::local_failure, openssl_error("TLS session"));
  // Wrapped at once so every early return below frees the SSL and closes the socket.
  TlsStream stream(std::move(socket), ssl);
  BIO* bio = BIO_new(nosignal_method());
  if (bio == nullptr) return fail(ErrorKind::local_failure, openssl_error("TLS socket"));
  // The BIO's data slot holds the descriptor itself; the read and write hooks take it back.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(stream.socket_.fd())));
  // One BIO serves both directions; the SSL takes ownership of it and frees it with itself.
  SSL_set_bio(ssl, bio, bio);
  // SNI tells the server which name is wanted; SSL_set1_host makes verification also require the
  // certificate to match that name.
  if (SSL_set_tlsext_host_name(ssl, host.c_str()) != 1 || SSL_set1_host(ssl, host.c_str()) != 1) {
    return fail(ErrorKind::local_failure, openssl_error("TLS server name"));
  }
  // A wildcard must be the whole leftmost label: a certificate for "w*.example.com" does not
  // match.
  SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  while (true) {
    const int rc = SSL_connect(ssl);
    if (rc == 1) break;
    // Each WANT_READ or WANT_WRITE waits on the socket and repeats SSL_connect; any other result
    // ends the handshake.
    if (auto error = wait_for_ssl(ssl, stream.socket_.fd(), rc, limit, "TLS handshake")) {
      const long verify = SSL_get_verify_result(ssl);
      // When the chain check failed, its reason is appended to the handshake error.
      if (verify != X509_V_OK) {
        error->message += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
      }
      return fail(std::move(*error));
    }
  }
  // Checked again after a successful handshake; any result other than X509_V_OK refuses the
  // stream.
  if (SSL_get_verify_result(ssl) != X509_V_OK)
    return fail(ErrorKind::network, "TLS certificate not trusted");
  return stream;
}

Result<void> TlsStream::write_all(std::string_view bytes, const WaitLimit& limit) {
  while (!bytes.empty()) {
    // SSL_write takes an int length, so larger inputs go in INT_MAX pieces. With partial writes
    // enabled, rc can be any count up to chunk.
    const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int rc = SSL_write(ssl_, bytes.data(), chunk);
    if (rc > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(rc));
      continue;
    }
    if (auto error = wait_for_ssl(ssl_, socket_.fd(), rc, limit, "send"))
      return fail(std::move(*error));
  }
  return {};
}

TlsRead TlsStream::read_some(std::string& out, std::size_t max_bytes,
                             std::chrono::milliseconds wait) {
  // No stop flag here: run_session checks stop after each read, and this wait is short.
  const WaitLimit limit = WaitLimit::after(wait, nullptr);
  const std::size_t start = out.size();
  // The string is grown so data is received in place, then shrunk to what arrived. Every return
  // without data restores its old size.
  out.resize(start + max_bytes);
  while (true) {
    const int rc = SSL_read(ssl_, out.data() + start, static_cast<int>(max_bytes));
    if (rc > 0) {
      out.resize(start + static_cast<std::size_t>(rc));
      return TlsRead::data;
    }
    const int e = SSL_get_error(ssl_, rc);
    const short events = ssl_wait_events(e);
    if (events == 0) {
      out.resize(start);
      ERR_clear_error();
      // An end of stream without a TLS close (SYSCALL with rc 0) also counts as closed; other
      // errors are failures.
      return e == SSL_ERROR_ZERO_RETURN || (e == SSL_ERROR_SYSCALL && rc == 0) ? TlsRead::closed
                                                                               : TlsRead::failed;
    }
    // Readiness does not promise a full record. SSL_read may ask to wait again, until the deadline
    // gives timed_out.
    const WaitResult w = wait_socket(socket_.fd(), events, limit);
    if (w == WaitResult::timed_out) {
      out.resize(start);
      return TlsRead::timed_out;
    }
    if (w != WaitResult::ready) {
      out.resize(start);
      // With no stop flag given, this can only be a failed poll.
      return TlsRead::failed;
    }
  }
}

Result<std::string> TlsStream::read_head(std::size_t max_bytes, const WaitLimit& limit) {
  std::string head;
  while (head.size() < max_bytes) {
    char c = 0;
    // One byte at a time, so the bytes after the upgrade reply's blank line stay in OpenSSL's
    // buffer for read_some to deliver as WebSocket frames.
    const int rc = SSL_read(ssl_, &c, 1);
    if (rc == 1) {
      head += c;
      if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) return head;
      continue;
    }
    if (auto error = wait_for_ssl(ssl_, socket_.fd(), rc, limit, "upgrade reply")) {
      return fail(std::move(*error));
    }
  }
  return fail(ErrorKind::too_large, "upgrade reply head too long");
}

}  // namespace omra
