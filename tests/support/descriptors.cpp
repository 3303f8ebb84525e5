/*
 * Inspects this process's open descriptors through /proc/self/fd. It finds sockets with their
 * family, ports and listening state, counts epoll and eventfd descriptors, and provides a guard
 * that lowers the open-file limit to leave a chosen number of free descriptors.
 */
#include "tests/support/descriptors.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace omra::test {
namespace {

int port_of(const sockaddr_storage& a) {
  // Ports come back in host byte order; any other family, such as AF_UNIX, gives -1.
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

std::vector<int> open_descriptors() {
  std::vector<int> fds;
  // The directory stream's own descriptor is listed too. It is closed before callers look at it,
  // so their fstat or readlink on it fails and it is skipped.
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (const dirent* e = readdir(dir))
      if (e->d_name[0] != '.') fds.push_back(std::atoi(e->d_name));
    closedir(dir);
  }
  return fds;
}

}  // namespace

std::vector<ProcessSocket> process_sockets() {
  const std::vector<int> fds = open_descriptors();
  std::vector<ProcessSocket> sockets;
  for (const int fd : fds) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    ProcessSocket s;
    s.fd = fd;
    sockaddr_storage local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    // A failed getsockname leaves family 0, so count_sockets puts that socket in neither tally.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) == 0) {
      s.family = local.ss_family;
      s.local_port = port_of(local);
    }
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) == 0) s.peer_port = port_of(peer);
    int accepting = 0;
    socklen_t al = sizeof accepting;
    s.listening = getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &al) == 0 && accepting;
    sockets.push_back(s);
  }
  return sockets;
}

SocketCounts count_sockets(int server_port) {
  SocketCounts counts;
  for (const ProcessSocket& s : process_sockets()) {
    if (s.family == AF_UNIX) ++counts.unix_sockets;
    if ((s.family == AF_INET || s.family == AF_INET6) && s.peer_port == server_port)
      ++counts.tcp_to_port;
  }
  return counts;
}

SpareDescriptors::SpareDescriptors(int spare) {
  getrlimit(RLIMIT_NOFILE, &saved_);
  std::vector<int> probe;
  // Each dup takes the lowest free number, and the highest becomes the limit, leaving exactly
  // spare numbers below it. With 0 to 4 in use and spare 2, the probes are 5, 6 and 7 and the
  // limit is 7, so 5 and 6 can be opened again.
  for (int i = 0; i <= spare; ++i) probe.push_back(::dup(STDERR_FILENO));
  const int limit = probe.back();
  for (const int fd : probe) ::close(fd);
  // Only the soft limit drops; the hard limit stays, and the destructor restores the saved pair.
  rlimit lowered = saved_;
  lowered.rlim_cur = static_cast<rlim_t>(limit);
  setrlimit(RLIMIT_NOFILE, &lowered);
  limit_ = static_cast<std::size_t>(limit);
}

SpareDescriptors::~SpareDescriptors() {
  setrlimit(RLIMIT_NOFILE, &saved_);
}

std::size_t event_descriptors() {
  std::size_t n = 0;
  for (const int fd : open_descriptors()) {
    char target[64] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink does not terminate its text, so the returned length bounds the view; a failure
    // gives an empty view, which matches neither kind.
    const ssize_t len = ::readlink(link.c_str(), target, sizeof target - 1);
    const std::string_view t(target, len > 0 ? static_cast<std::size_t>(len) : 0);
    if (t == "anon_inode:[eventpoll]" || t == "anon_inode:[eventfd]") ++n;
  }
  return n;
}

}  // namespace omra::test
