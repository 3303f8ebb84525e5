#pragma once
// TLS client over one of our sockets: chain and host-name verification against the built-in
// root list (plus anchors a caller adds), TLS 1.2 or newer, SNI set.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "chat/socket_io.h"
#include "client/result.h"

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace omra {

class TlsContext {
 public:
  // extra_anchors_pem: more trusted roots in PEM (tests use an authority of their own).
  static Result<TlsContext> create(std::string_view extra_anchors_pem = {});
  SSL_CTX* get() const { return ctx_.get(); }

 private:
  std::shared_ptr<SSL_CTX> ctx_;
};

// Number of root certificates built into the program.
std::size_t builtin_root_count();

enum class TlsRead { data, timed_out, closed, failed };

class TlsStream {
 public:
  TlsStream(TlsStream&&) noexcept;
  TlsStream& operator=(TlsStream&&) noexcept;
  ~TlsStream();

  // Takes over the connected socket and runs the handshake for host within the limit.
  static Result<TlsStream> connect(const TlsContext& ctx, Socket socket, const std::string& host,
                                   const WaitLimit& limit);

  Result<void> write_all(std::string_view bytes, const WaitLimit& limit);

  // Appends at most max_bytes to out, waiting at most wait for the first of them.
  TlsRead read_some(std::string& out, std::size_t max_bytes, std::chrono::milliseconds wait);

  Result<std::string> read_head(std::size_t max_bytes, const WaitLimit& limit);

 private:
  TlsStream(Socket socket, SSL* ssl) : socket_(std::move(socket)), ssl_(ssl) {}
  Socket socket_;
  SSL* ssl_ = nullptr;
};

}  // namespace omra
