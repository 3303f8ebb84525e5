#pragma once
// This process's open sockets, read from /proc: the client ends of TCP connections to one port
// and the AF_UNIX sockets (libcurl's wake-up pairs), so a test can count what a client holds
// while a server in the same process holds the other ends.

#include <cstddef>

namespace omra::test {

struct SocketCounts {
  // Connected TCP sockets whose peer is 127.0.0.1:<port>.
  std::size_t tcp_to_port = 0;
  std::size_t unix_sockets = 0;
};

SocketCounts count_sockets(int server_port);

// Every descriptor this process holds open.
std::size_t open_descriptors();

}  // namespace omra::test
