/*
 * Test helpers for the chat realtime link. ChildProcess forks and execs a program, feeding it a
 * stdin pipe and optionally returning its stdout line by line; start_ws_server uses it to run a
 * Python TLS WebSocket server and learn its port. server_frame and decode_frames build and parse
 * WebSocket frames byte by byte. RawFrameServer accepts TLS connections on a loopback port on its
 * own thread, answers each by a script and records what each client sent under a mutex that
 * wait_done reads. local_config, make_link_cells, LinkThread and ProxyEnvGuard set up a realtime
 * job against these servers and stop it.
 */
#include "tests/chat/chat_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "chat/ws_handshake.h"
#include "tests/support/eventually.h"

namespace omra::test {

// Both pipes are O_CLOEXEC, so after exec the child keeps only the ends dup2 copied to fds 0 and
// 1. Without capture, the child's stdout goes to /dev/null.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool capture_stdout) {
  int out[2] = {-1, -1};
  int in[2] = {-1, -1};
  if ((capture_stdout && ::pipe2(out, O_CLOEXEC) != 0) || ::pipe2(in, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Read before fork so the child can tell whether the test program died before PR_SET_PDEATHSIG
  // was set.
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Dies with the test program even when that one is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that is already gone would never send the death signal, so the child quits instead
    // of running orphaned.
    if (::getppid() != parent) ::_exit(1);
    ::dup2(in[0], 0);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(capture_stdout ? out[1] : devnull, 1);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  // Holding the write end keeps the child's stdin open; closing it in the destructor gives the
  // child EOF.
  stdin_fd_ = in[1];
  if (capture_stdout) {
    ::close(out[1]);
    stdout_fd_ = out[0];
  }
}

// SIGTERM first, then up to 200 checks 10 ms apart (about 2 s) before SIGKILL and a blocking
// waitpid, so the child is always reaped.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int i = 0; i < 200 && !reaped; ++i) {
      reaped = ::waitpid(pid_, &status, WNOHANG) == pid_;
      if (!reaped) ::usleep(10000);
    }
    if (!reaped) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
  }
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
}

// Complete lines already buffered are returned first, one per call, and the rest stays in
// pending_. Returns nullopt on timeout, EOF, read error or uncaptured stdout.
std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Remaining time is truncated to whole milliseconds, so under 1 ms counts as expired.
    if (left.count() <= 0 || stdout_fd_ < 0) return std::nullopt;
    pollfd p{stdout_fd_, POLLIN, 0};
    // A poll timeout or interruption loops back to recompute the time left.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(stdout_fd_, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

// The first line printed must be "PORT <n>": "PORT 40123" gives substr(5) "40123" and port 40123.
WsServer start_ws_server() {
  const auto& ca = test_authority();
  WsServer server;
  server.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/python3", OMRA_CHAT_TEST_DIR "/ws_tls_server.py",
                               ca.cert_path, ca.key_path},
      true);
  const auto line = server.process->read_line(std::chrono::seconds(30));
  if (!line || line->rfind("PORT ", 0) != 0) throw std::runtime_error("ws server did not start");
  server.port = static_cast<std::uint16_t>(std::stoi(line->substr(5)));
  return server;
}

// A negative length_code picks the shortest encoding: 100 bytes gives 100, 300 gives 126 then 0x01
// 0x2C, 70000 gives 127 then eight bytes. A code that is given is written as is, so a header can
// disagree with the payload.
std::string server_frame(std::uint8_t opcode, std::string_view payload, bool fin, int length_code,
                         bool masked) {
  const std::uint64_t n = payload.size();
  if (length_code < 0) length_code = n <= 125 ? static_cast<int>(n) : n <= 0xFFFF ? 126 : 127;
  std::string f;
  f += static_cast<char>((fin ? 0x80 : 0) | opcode);
  f += static_cast<char>((masked ? 0x80 : 0) | length_code);
  if (length_code == 126) {
    f += static_cast<char>((n >> 8) & 0xFF);
    f += static_cast<char>(n & 0xFF);
  } else if (length_code == 127) {
    for (int s = 56; s >= 0; s -= 8) f += static_cast<char>((n >> s) & 0xFF);
  }
  // With masked set, the payload is XORed with this fixed key in turn, byte i with key[i % 4].
  const char key[4] = {0x11, 0x22, 0x33, 0x44};
  if (masked) f.append(key, 4);
  for (std::size_t i = 0; i < payload.size(); ++i) {
    f += masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i];
  }
  return f;
}

// Stops at the first frame whose header or payload is incomplete and returns the frames before it.
// Example: 0x81 0x02 'h' 'i' gives fin true, opcode 1, unmasked payload "hi".
std::vector<DecodedFrame> decode_frames(std::string_view b) {
  std::vector<DecodedFrame> frames;
  std::size_t pos = 0;
  while (b.size() - pos >= 2) {
    DecodedFrame f;
    const auto b0 = static_cast<std::uint8_t>(b[pos]);
    const auto b1 = static_cast<std::uint8_t>(b[pos + 1]);
    f.fin = b0 & 0x80;
    f.opcode = b0 & 0x0F;
    f.masked = b1 & 0x80;
    std::uint64_t n = b1 & 0x7F;
    std::size_t h = 2;
    if (n == 126) {
      if (b.size() - pos < 4) break;
      n = static_cast<std::uint64_t>(static_cast<std::uint8_t>(b[pos + 2])) << 8 |
          static_cast<std::uint8_t>(b[pos + 3]);
      h = 4;
    } else if (n == 127) {
      if (b.size() - pos < 10) break;
      n = 0;
      for (int i = 0; i < 8; ++i) n = n << 8 | static_cast<std::uint8_t>(b[pos + 2 + i]);
      h = 10;
    }
    // Taken before h grows by four, so it points at the masking key.
    const std::size_t key_at = pos + h;
    if (f.masked) h += 4;
    if (b.size() - pos < h + n) break;
    f.payload = std::string(b.substr(pos + h, n));
    if (f.masked) {
      for (std::size_t i = 0; i < f.payload.size(); ++i) f.payload[i] ^= b[key_at + i % 4];
    }
    pos += h + n;
    frames.push_back(std::move(f));
  }
  return frames;
}

// Binding loopback with port 0 lets the kernel choose a free port, read back by getsockname. The
// thread starts last, after the listening socket and port_ are set.
RawFrameServer::RawFrameServer(std::vector<RawScript> scripts) : scripts_(std::move(scripts)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listen_fd_, 8) != 0) {
    throw std::runtime_error("raw server cannot listen");
  }
  socklen_t len = sizeof a;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
}

// run sees stop_ within its 50 ms poll and serve's alive() sees it too, so join does not wait for
// a whole connection's deadline.
RawFrameServer::~RawFrameServer() {
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
}

// Returns a copy of every connection, done or not, even when the wait timed out.
std::vector<RawConnection> RawFrameServer::wait_done(std::size_t n,
                                                     std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] {
    std::size_t done = 0;
    for (const auto& c : connections_) done += c.done ? 1 : 0;
    return done >= n;
  });
  return connections_;
}

// Connections are served one at a time: connection n uses scripts_[n], and later ones reuse the
// last script.
void RawFrameServer::run() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      index = connections_.size();
      connections_.emplace_back();
      connections_.back().accepted = std::chrono::steady_clock::now();
    }
    serve(fd, scripts_[std::min(index, scripts_.size() - 1)], index);
    ::close(fd);
    {
      std::lock_guard lock(mutex_);
      connections_[index].done = true;
    }
    changed_.notify_all();
  }
}

void RawFrameServer::serve(int fd, const RawScript& script, std::size_t index) {
  const auto& ca = test_authority();
  // A 100 ms receive timeout makes blocking TLS reads return often enough for alive() to be
  // checked.
  timeval tv{0, 100 * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  const bool other = script.other_name_certificate;
  SSL_CTX_use_certificate_chain_file(ctx, (other ? ca.other_cert_path : ca.cert_path).c_str());
  SSL_CTX_use_PrivateKey_file(ctx, (other ? ca.other_key_path : ca.key_path).c_str(),
                              SSL_FILETYPE_PEM);
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const auto alive = [&] { return !stop_ && std::chrono::steady_clock::now() < deadline; };
  int rc = 0;
  // SSL_accept is retried only while it wants more I/O; after a failed handshake nothing is read
  // or written, but the empty request is still recorded.
  while ((rc = SSL_accept(ssl)) != 1 && alive()) {
    const int e = SSL_get_error(ssl, rc);
    if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE && errno != EAGAIN) break;
  }
  std::string request;
  if (rc == 1) {
    char c = 0;
    // Read one byte at a time up to the blank line, so frames sent after the upgrade request are
    // not taken into request.
    while (alive() && (request.size() < 4 || request.compare(request.size() - 4, 4, "\r\n\r\n"))) {
      if (SSL_read(ssl, &c, 1) == 1) {
        request += c;
      } else if (SSL_get_error(ssl, -1) == SSL_ERROR_ZERO_RETURN) {
        break;
      }
    }
  }
  {
    std::lock_guard lock(mutex_);
    connections_[index].request = request;
  }
  std::string key;
  // 19 is the length of "Sec-WebSocket-Key: ".
  if (const auto at = request.find("Sec-WebSocket-Key: "); at != std::string::npos) {
    key = request.substr(at + 19, request.find("\r\n", at) - at - 19);
  }
  std::string reply = script.custom_reply;
  // good sends the accept value computed from the client's key; any other non-custom reply sends
  // one computed from "x", which does not match. custom sends custom_reply verbatim.
  if (script.reply != RawScript::Reply::custom) {
    const std::string accept =
        script.reply == RawScript::Reply::good ? websocket_accept(key) : websocket_accept("x");
    reply =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        accept + "\r\n\r\n";
  }
  if (rc == 1) {
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    // The 30 ms pause after each chunk makes the client see them in separate reads.
    for (const auto& chunk : script.chunks) {
      SSL_write(ssl, chunk.data(), static_cast<int>(chunk.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::string from_client;
    // Unless close_after is set, collects the client's bytes until it closes, an error occurs, the
    // server stops or the 20 s deadline passes.
    while (!script.close_after && alive()) {
      char buf[4096];
      const int n = SSL_read(ssl, buf, sizeof buf);
      if (n > 0) {
        from_client.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      const int e = SSL_get_error(ssl, n);
      if (e != SSL_ERROR_WANT_READ && !(e == SSL_ERROR_SYSCALL && errno == EAGAIN)) break;
    }
    std::lock_guard lock(mutex_);
    connections_[index].from_client = from_client;
  }
  // Clears this thread's OpenSSL error queue so one connection's errors do not show up in the
  // next.
  ERR_clear_error();
  SSL_free(ssl);
  SSL_CTX_free(ctx);
}

// 20 s limits for connecting, TLS, upgrade and sending, but millisecond waits and backoff keep the
// tests fast; the test authority's certificate is added as a trust anchor.
RealtimeConfig local_config(std::uint16_t port) {
  RealtimeConfig c;
  c.host = "localhost";
  c.port = port;
  c.origin = "https://localhost";
  c.realtime_path = "/ws/";
  c.extra_anchors_pem = test_authority().ca_pem;
  c.connect_timeout = c.proxy_reply_timeout = c.tls_timeout = c.upgrade_timeout = c.send_timeout =
      std::chrono::seconds(20);
  c.read_wait = std::chrono::milliseconds(20);
  c.pause_step = std::chrono::milliseconds(5);
  c.backoff_unit = std::chrono::milliseconds(1);
  return c;
}

// The stop flag starts false and the status starts at kChatConnecting; the sender stays with the
// test to feed the channel.
LinkCells make_link_cells(std::string prefix, std::string token) {
  auto [sender, receiver] = make_chat_channel();
  return LinkCells{sender,
                   RealtimeLinkItems{receiver, std::move(prefix), std::move(token),
                                     std::make_shared<std::atomic<bool>>(false),
                                     std::make_shared<ChatStatus>(std::string(kChatConnecting)),
                                     std::make_shared<ChatInbox>()}};
}

// Shares the items' stop flag with realtime_job, so stop_and_join can end the job.
LinkThread::LinkThread(RealtimeLinkItems items, RealtimeConfig config)
    : stop_(items.stop), thread_(realtime_job, std::move(items), std::move(config)) {}

LinkThread::~LinkThread() {
  stop_and_join();
}

// Can be called more than once: the joinable check makes the destructor's call harmless after an
// explicit one.
void LinkThread::stop_and_join() {
  stop_->store(true);
  if (thread_.joinable()) thread_.join();
}

// All four proxy variables are cleared first, so only the given HTTPS_PROXY applies. The
// destructor clears them again and does not restore earlier values.
ProxyEnvGuard::ProxyEnvGuard(const std::string& https_proxy) {
  for (const char* n : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) ::unsetenv(n);
  ::setenv("HTTPS_PROXY", https_proxy.c_str(), 1);
}

ProxyEnvGuard::~ProxyEnvGuard() {
  for (const char* n : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) ::unsetenv(n);
}

}  // namespace omra::test
