#include "tests/support/descriptors.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace omra::test {
namespace {

// Inodes of the sockets among this process's descriptors.
std::set<unsigned long> socket_inodes() {
  std::set<unsigned long> inodes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code link_ec;
    const std::string target = std::filesystem::read_symlink(entry.path(), link_ec).string();
    if (link_ec || target.rfind("socket:[", 0) != 0) continue;
    inodes.insert(std::stoul(target.substr(8)));
  }
  return inodes;
}

}  // namespace

SocketCounts count_sockets(int server_port) {
  const std::set<unsigned long> mine = socket_inodes();
  SocketCounts counts;
  for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
      unsigned long inode = 0;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      const std::size_t colon = remote.rfind(':');
      if (colon == std::string::npos || !mine.count(inode)) continue;
      if (std::stoi(remote.substr(colon + 1), nullptr, 16) == server_port) ++counts.tcp_to_port;
    }
  }
  std::ifstream in("/proc/self/net/unix");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string num, refcount, protocol, flags, type, st;
    unsigned long inode = 0;
    fields >> num >> refcount >> protocol >> flags >> type >> st >> inode;
    if (mine.count(inode)) ++counts.unix_sockets;
  }
  return counts;
}

std::size_t open_descriptors() {
  std::size_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

}  // namespace omra::test
