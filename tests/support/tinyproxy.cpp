/*
 * Runs the tinyproxy program as a child process for the length of a test. The constructor picks a
 * free loopback port, writes a configuration into the object's temporary folder and spawns the
 * proxy with both output streams in one file. It then tries to connect every 20 ms until the port
 * accepts, aborting with the log if the child exits or 20 seconds pass. The destructor sends
 * SIGTERM and escalates to SIGKILL after 5 seconds, then reaps the child. log() joins the proxy's
 * log file and its captured output.
 */
#include "tests/support/tinyproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "data/process.h"

namespace omra::test {
namespace {

// A single connect attempt; true once something listens on the port.
bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// Binding to port 0 (left zero by the initialiser) lets the kernel choose a port, which
// getsockname reads back. Once the socket closes, another process may take the port before the
// caller binds it.
std::uint16_t free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    std::abort();
  ::close(fd);
  return ntohs(a.sin_port);
}

TinyProxy::TinyProxy(std::optional<Credentials> auth) : auth_(std::move(auth)) {
  port_ = free_loopback_port();
  const std::string conf = (dir_ / "tinyproxy.conf").string();
  {
    std::ofstream out(conf);
    out << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
        << "LogLevel Info\nLogFile \"" << (dir_ / "tinyproxy.log").string() << "\"\nMaxClients 50\n"
        << "ViaProxyName \"" << kViaName << "\"\n";
    if (auth_) out << "BasicAuth " << auth_->user << " " << auth_->password << "\n";
  }
  // Its own output and error go to one file, for log().
  const std::string out = (dir_ / "stdout.txt").string();
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  if (out_fd < 0) std::abort();
  const std::optional<pid_t> pid =
      spawn_process({"tinyproxy", "-d", "-c", conf}, {.stdout_fd = out_fd, .stderr_fd = out_fd});
  ::close(out_fd);
  if (!pid) {
    std::fprintf(stderr, "cannot start tinyproxy\n");
    std::abort();
  }
  pid_ = *pid;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!accepts(port_)) {
    int status = 0;
    // A reaped pid means the child already exited, for example on a bad configuration, so waiting
    // longer cannot help.
    if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > until) {
      std::fprintf(stderr, "tinyproxy did not start:\n%s\n", log().c_str());
      std::abort();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TinyProxy::~TinyProxy() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Zero means still running; the final waitpid reaps the child so no zombie remains.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

std::string TinyProxy::url(bool with_credentials) const {
  std::string u = "http://";
  if (with_credentials && auth_) u += auth_->user + ":" + auth_->password + "@";
  return u + "127.0.0.1:" + std::to_string(port_);
}

std::string TinyProxy::log() const {
  std::ostringstream s;
  // The log file comes first, then captured output; a file not yet written reads as empty.
  for (const char* name : {"tinyproxy.log", "stdout.txt"}) s << dir_.read(name);
  return s.str();
}

}  // namespace omra::test
