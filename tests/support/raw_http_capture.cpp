/*
 * A one-shot HTTP capture on 127.0.0.1. The constructor builds one fixed 200 JSON reply, listens
 * on a free port and starts a thread running serve(). serve() takes one connection at a time,
 * reads the header block and its Content-Length bytes, records those raw bytes, sends the reply
 * and closes. The destructor stops the thread before closing the listener.
 */
#include "tests/support/raw_http_capture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace omra::test {
namespace {

// Content-Length of a header block, 0 when absent.
std::size_t content_length(const std::string& head) {
  std::size_t at = 0;
  // Only text right after a CRLF is tested, so the request line is never read as a header.
  while ((at = head.find("\r\n", at)) != std::string::npos) {
    at += 2;
    static constexpr char kName[] = "content-length:";
    const std::size_t n = sizeof kName - 1;
    if (head.size() - at >= n && strncasecmp(head.c_str() + at, kName, n) == 0)
      return static_cast<std::size_t>(std::strtoull(head.c_str() + at + n, nullptr, 10));
  }
  return 0;
}

}  // namespace

RawHttpCapture::RawHttpCapture(std::string body) {
  reply_ = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 in addr lets bind pick a free port, which getsockname reads back.
  socklen_t len = sizeof addr;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    std::abort();
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawHttpCapture::~RawHttpCapture() {
  stop_.store(true);
  thread_.join();
  ::close(listen_fd_);
}

std::vector<std::string> RawHttpCapture::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawHttpCapture::serve() {
  while (!stop_.load()) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 20 ms poll time-outs let both loops see stop_ within about 20 ms.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::string data;
    char buf[4096];
    std::size_t need = std::string::npos;
    while (!stop_.load()) {
      pollfd q{fd, POLLIN, 0};
      if (::poll(&q, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // Peer close or error ends the read, and the partial bytes are still recorded.
      if (n <= 0) break;
      data.append(buf, static_cast<std::size_t>(n));
      const auto end = data.find("\r\n\r\n");
      if (end != std::string::npos && need == std::string::npos)
        need = end + 4 + content_length(data.substr(0, end + 2));
      if (need != std::string::npos && data.size() >= need) break;
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(data);
    }
    (void)::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
}

}  // namespace omra::test
