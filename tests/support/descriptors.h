#pragma once
// This process's sockets, found through /proc/self/fd: a test can count what a client holds
// while a server in the same process holds the other ends, and the fake server can reach the
// sockets that its HTTP library keeps to itself.

#include <sys/resource.h>

#include <cstddef>
#include <vector>

namespace omra::test {

struct ProcessSocket {
  int fd = -1;
  // AF_INET, AF_INET6, AF_UNIX, ...
  int family = 0;
  // -1 for a socket without the port (not TCP, not bound, not connected).
  int local_port = -1;
  int peer_port = -1;
  bool listening = false;
};

std::vector<ProcessSocket> process_sockets();

struct SocketCounts {
  // Connected TCP sockets whose peer is <port> (on any local address).
  std::size_t tcp_to_port = 0;
  // AF_UNIX sockets (libcurl's wake-up pairs, which the client never has).
  std::size_t unix_sockets = 0;
};

SocketCounts count_sockets(int server_port);

// Lowers this test process's soft open-file limit so that exactly `spare` more descriptors can be
// opened (descriptors take the lowest free numbers), and puts it back when it goes.
class SpareDescriptors {
 public:
  explicit SpareDescriptors(int spare);
  ~SpareDescriptors();
  SpareDescriptors(const SpareDescriptors&) = delete;
  SpareDescriptors& operator=(const SpareDescriptors&) = delete;

  // The soft limit while this lives.
  std::size_t limit() const { return limit_; }

 private:
  rlimit saved_{};
  std::size_t limit_ = 0;
};

// This process's epoll instances and eventfds: the transfer loop's own descriptors.
std::size_t event_descriptors();

}  // namespace omra::test
