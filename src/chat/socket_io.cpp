/*
 * Wraps POSIX sockets for the realtime link. Socket owns a descriptor; tcp_connect opens a
 * non-blocking connection, and send_all and read_head move bytes on it. Every blocking point goes
 * through wait_socket, which polls in slices of at most 50 ms when a stop flag is given, so each
 * step ends on readiness, its deadline or stop. wait_failure turns a wait that did not end ready
 * into the error for the step that was waiting.
 */
#include "chat/socket_io.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "data/errno_text.h"
#include "data/open_file_limit.h"

namespace omra {
namespace {

// Longest single poll when a stop flag is given; it bounds how late a stop is noticed.
constexpr std::chrono::milliseconds kStopPoll{50};

bool set_non_blocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

// Closes the held descriptor before taking the other's. Self-assignment is skipped so a descriptor
// is never closed and then kept.
Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Socket::~Socket() {
  if (fd_ >= 0) ::close(fd_);
}

WaitResult wait_socket(int fd, short events, const WaitLimit& limit) {
  while (true) {
    if (limit.stop != nullptr && limit.stop->load()) return WaitResult::stopped;
    const auto now = SteadyClock::now();
    if (now >= limit.deadline) return WaitResult::timed_out;
    // Truncated to whole milliseconds and floored at 1 below, so a deadline less than 1 ms away
    // still polls once instead of looping on 0 ms timeouts.
    auto slice = std::chrono::duration_cast<std::chrono::milliseconds>(limit.deadline - now);
    if (limit.stop != nullptr) slice = std::min(slice, kStopPoll);
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(slice.count(), 1)));
    if (n < 0) {
      // A signal only restarts the wait; the stop flag and the deadline are checked again first.
      if (errno == EINTR) continue;
      return WaitResult::failed;
    }
    if (n > 0) return WaitResult::ready;  // errors and hang-ups show in the next call
  }
}

ClientError wait_failure(WaitResult r, std::string_view step) {
  switch (r) {
    case WaitResult::timed_out:
      return ClientError{ErrorKind::network, std::string(step) + ": timed out"};
    case WaitResult::stopped:
      return ClientError{ErrorKind::stopped, std::string(step) + ": stopped"};
    default:
      // For a failed wait, errno still holds poll's error when this is called straight after
      // wait_socket, as the callers here do.
      return ClientError{ErrorKind::network, std::string(step) + ": " + errno_text(errno)};
  }
}

Result<Socket> tcp_connect(const std::string& host, std::uint16_t port, const WaitLimit& limit) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  // AF_UNSPEC lets the lookup return both IPv4 and IPv6 addresses, which are tried in the order
  // given.
  if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    // A lookup that could not open the hosts file says only that the name is unknown.
    const int shortage =
        rc == EAI_SYSTEM && is_descriptor_shortage(errno) ? errno : probe_descriptor_shortage();
    // A descriptor shortage is reported as a local failure rather than as a network error.
    if (shortage != 0) return fail(ErrorKind::local_failure, descriptor_shortage_text(shortage));
    return fail(ErrorKind::network, "cannot resolve " + host + ": " + gai_strerror(rc));
  }
  // Frees the address list on every return below.
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
  std::string last_error = "no address for " + host;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    // SOCK_CLOEXEC keeps the descriptor out of child processes; the Socket closes it when this
    // address is given up.
    Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
    // Running out of descriptors ends the whole connect, since any other address would fail the
    // same way.
    if (s.fd() < 0 && is_descriptor_shortage(errno))
      return fail(ErrorKind::local_failure, descriptor_shortage_text(errno));
    if (s.fd() < 0 || !set_non_blocking(s.fd())) {
      last_error = std::string("socket: ") + errno_text(errno);
      continue;
    }
    // A non-blocking connect can still complete at once.
    if (::connect(s.fd(), a->ai_addr, a->ai_addrlen) == 0) return s;
    if (errno != EINPROGRESS) {
      last_error = std::string("connect: ") + errno_text(errno);
      continue;
    }
    // All addresses share one deadline, so a slow address leaves less time for the rest. A
    // time-out or stop ends the connect without trying further addresses.
    const WaitResult w = wait_socket(s.fd(), POLLOUT, limit);
    if (w == WaitResult::stopped || w == WaitResult::timed_out)
      return fail(wait_failure(w, "connect"));
    int err = 0;
    socklen_t len = sizeof err;
    // SO_ERROR gives the outcome of the pending connect; a writable socket with a nonzero error
    // means this address failed.
    if (w == WaitResult::ready && ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &err, &len) == 0 &&
        err == 0) {
      return s;
    }
    // When the wait itself failed, err is still 0 and poll's errno is used. Only the last
    // address's error reaches the caller.
    last_error = std::string("connect: ") + errno_text(err != 0 ? err : errno);
  }
  return fail(ErrorKind::network, last_error);
}

void set_no_delay(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Result<void> send_all(int fd, std::string_view bytes, const WaitLimit& limit) {
  while (!bytes.empty()) {
    // send may take only part of the bytes; the loop drops what was sent and sends the rest.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The socket is non-blocking, so a full send buffer shows as EAGAIN and is waited out under
    // the same limit.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const WaitResult w = wait_socket(fd, POLLOUT, limit);
      if (w != WaitResult::ready) return fail(wait_failure(w, "send"));
      continue;
    }
    return fail(ErrorKind::network, std::string("send: ") + errno_text(errno));
  }
  return {};
}

Result<std::string> read_head(int fd, std::size_t max_bytes, const WaitLimit& limit) {
  std::string head;
  while (head.size() < max_bytes) {
    char c = 0;
    // One byte per recv, so nothing past the blank line is consumed; the bytes after the proxy's
    // reply belong to the TLS handshake that runs on this socket next.
    const ssize_t n = ::recv(fd, &c, 1, 0);
    if (n == 1) {
      head += c;
      // A head of exactly max_bytes bytes that ends with the blank line is still accepted.
      if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) return head;
      continue;
    }
    if (n == 0) return fail(ErrorKind::network, "connection closed before the reply ended");
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const WaitResult w = wait_socket(fd, POLLIN, limit);
      if (w != WaitResult::ready) return fail(wait_failure(w, "reply"));
      continue;
    }
    return fail(ErrorKind::network, std::string("recv: ") + errno_text(errno));
  }
  return fail(ErrorKind::too_large, "reply head too long");
}

}  // namespace omra
