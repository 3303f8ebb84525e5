#pragma once
// Plain TCP for the realtime link: non-blocking sockets whose every wait has a deadline and
// gives way to the link's stop flag.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/result.h"

namespace omra {

using SteadyClock = std::chrono::steady_clock;

// Until when a step may wait, and the flag that cuts it short.
struct WaitLimit {
  SteadyClock::time_point deadline;
  const std::atomic<bool>* stop = nullptr;

  static WaitLimit after(std::chrono::milliseconds timeout, const std::atomic<bool>* stop) {
    return {SteadyClock::now() + timeout, stop};
  }
};

enum class WaitResult { ready, timed_out, stopped, failed };

// Waits until fd is ready for events (POLLIN / POLLOUT), the deadline passes or the stop flag
// is set (looked at every 50 ms).
WaitResult wait_socket(int fd, short events, const WaitLimit& limit);

// Owns one socket descriptor.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& other) noexcept : fd_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  int fd() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Connects to every address of host in turn until one answers, within the limit.
Result<Socket> tcp_connect(const std::string& host, std::uint16_t port, const WaitLimit& limit);

void set_no_delay(int fd);

// Sends every byte (MSG_NOSIGNAL: a closed peer is an error, not a signal).
Result<void> send_all(int fd, std::string_view bytes, const WaitLimit& limit);

// Reads one byte at a time until the bytes end with "\r\n\r\n" or max_bytes were read; a
// head that is not complete within max_bytes fails, as does the end of the stream.
Result<std::string> read_head(int fd, std::size_t max_bytes, const WaitLimit& limit);

// The error of a failed wait, for the step it interrupted: stopped, or a network failure.
ClientError wait_failure(WaitResult r, std::string_view step);

}  // namespace omra
