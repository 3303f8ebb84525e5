// The web API never talks to an HTTPS server whose certificate it cannot verify, and a request
// stopped there (nothing sent) is a plain network error, also for a write.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "client/client.h"
#include "client/http_request.h"
#include "client_fixture.h"
#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

// A TLS server on 127.0.0.1 with a self-signed certificate made here; it counts handshakes
// begun and application bytes received.
class SelfSignedServer {
 public:
  // Builds everything before the accept thread starts: a fresh P-256 key, then a certificate that
  // names itself as issuer and is signed by its own key, valid from an hour ago to an hour ahead,
  // so that only the missing trust can fail verification, and then a listener on loopback.
  SelfSignedServer() {
    key_.reset(EVP_EC_gen("P-256"));
    cert_.reset(X509_new());
    X509_set_version(cert_.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert_.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_.get()), 3600);
    X509_NAME* name = X509_get_subject_name(cert_.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equals subject, so no authority vouches for this certificate and a verifying client
    // must reject it.
    X509_set_issuer_name(cert_.get(), name);
    X509_set_pubkey(cert_.get(), key_.get());
    X509_sign(cert_.get(), key_.get(), EVP_sha256());
    ctx_.reset(SSL_CTX_new(TLS_server_method()));
    SSL_CTX_use_certificate(ctx_.get(), cert_.get());
    SSL_CTX_use_PrivateKey(ctx_.get(), key_.get());

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The address is zero-filled, so port 0 asks the kernel for a free port, which getsockname
    // reads back below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread is started last, so run sees the listener and the TLS context already set.
    thread_ = std::thread([this] { run(); });
  }
  // Shutting down the listening socket makes the blocked accept fail, which ends run; the join
  // comes before close so the thread never uses a closed descriptor.
  ~SelfSignedServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  int handshakes() const { return handshakes_.load(); }
  int bytes_received() const { return bytes_.load(); }

 private:
  void run() {
    for (;;) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      // Counted for each accepted connection, before SSL_accept, so a client that aborts the
      // handshake is still counted.
      ++handshakes_;
      SSL* ssl = SSL_new(ctx_.get());
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) == 1) {
        char buf[4096];
        // Reached only after a completed handshake, so a rejected certificate leaves the byte
        // count untouched.
        for (int n; (n = SSL_read(ssl, buf, sizeof buf)) > 0;) bytes_ += n;
      }
      // Clears this thread's OpenSSL error queue so that a failed handshake leaves nothing behind
      // for the next connection.
      ERR_clear_error();
      SSL_free(ssl);
      ::close(fd);
    }
  }

  struct Free {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(X509* c) const { X509_free(c); }
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
  };
  std::unique_ptr<EVP_PKEY, Free> key_;
  std::unique_ptr<X509, Free> cert_;
  std::unique_ptr<SSL_CTX, Free> ctx_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<int> handshakes_{0};
  std::atomic<int> bytes_{0};
  std::thread thread_;
};

TEST(HttpsVerify, UntrustedCertificateStopsTheRequestBeforeAnythingIsSent) {
  SelfSignedServer server;
  {
    const auto c = new_client({.endpoints = test::endpoints_at(server.origin())});
    const auto write = http_request(*c, HttpMethod::post, test::role_path("command"),
                                    Json{{"command", "x"}}, "tok", SendRule::write);
    ASSERT_FALSE(write);
    // The write never left: not a lost write, the plain network error.
    EXPECT_EQ(write.error().kind, ErrorKind::network) << write.error().message;
    // One connection only: the write is not tried again after the failed verification.
    EXPECT_EQ(server.handshakes(), 1);

    const auto read = http_request(*c, HttpMethod::get, test::role_path("player"), std::nullopt,
                                   "tok", SendRule::read);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ErrorKind::network) << read.error().message;
    // Three more connections mean the read, unlike the write, was tried again: 1 + 3 = 4.
    EXPECT_EQ(server.handshakes(), 4);
    // The token must not leak into the error text.
    EXPECT_EQ(read.error().message.find("tok"), std::string::npos) << read.error().message;
  }
  EXPECT_EQ(server.bytes_received(), 0) << "a request went out over an unverified connection";
}

}  // namespace
}  // namespace omra
