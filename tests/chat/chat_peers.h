#pragma once
// Real peers for the realtime link tests, all on 127.0.0.1 and trusting the shared test
// authority: a python3-websockets server over TLS and a scripted raw-frame TLS server for what
// real servers will not send (tinyproxy with Basic authentication comes from tests/support).
// Every process started here is killed by its pid when its guard goes away.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chat/realtime_link.h"
#include "tests/support/eventually.h"
#include "tests/support/test_authority.h"
#include "tests/support/tinyproxy.h"

namespace omra::test {

// A child process; the destructor kills it by its pid (SIGKILL too if it lingers) and reaps it.
class ChildProcess {
 public:
  // argv[0] is an absolute path. With capture_stdout its output can be read by lines.
  ChildProcess(const std::vector<std::string>& argv, bool capture_stdout);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int stdin_fd_ = -1;
  std::string pending_;
};

struct WsServer {
  std::unique_ptr<ChildProcess> process;
  std::uint16_t port = 0;
};
WsServer start_ws_server();

// A frame as the server writes it (any fin, length encoding, mask).
std::string server_frame(std::uint8_t opcode, std::string_view payload, bool fin = true,
                         int length_code = -1, bool masked = false);

struct DecodedFrame {
  std::uint8_t opcode = 0;
  bool fin = false;
  bool masked = false;
  std::string payload;
};
std::vector<DecodedFrame> decode_frames(std::string_view bytes);

// What the raw-frame server does with one connection.
struct RawScript {
  enum class Reply { good, wrong_accept, custom };
  Reply reply = Reply::good;
  std::string custom_reply;
  std::vector<std::string> chunks;  // written one by one after the reply, with a short pause
  bool close_after = false;  // close at once after the chunks, else read until the client does
  bool other_name_certificate = false;
};

struct RawConnection {
  std::string request;
  std::string from_client;  // bytes after the upgrade request
  bool done = false;
  std::chrono::steady_clock::time_point accepted;
};

class RawFrameServer {
 public:
  explicit RawFrameServer(std::vector<RawScript> scripts);  // the last one repeats
  ~RawFrameServer();
  std::uint16_t port() const { return port_; }
  // Waits until n connections are done and returns them.
  std::vector<RawConnection> wait_done(std::size_t n, std::chrono::milliseconds timeout);

 private:
  void run();
  void serve(int fd, const RawScript& script, std::size_t index);

  std::vector<RawScript> scripts_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RawConnection> connections_;
  std::thread thread_;
};

// Settings for the link against a local peer: fast pauses, generous time-outs.
RealtimeConfig local_config(std::uint16_t port);

// Link items with fresh cells; keeps the sending end of the outbox.
struct LinkCells {
  ChatSender sender;
  RealtimeLinkItems items;
};
LinkCells make_link_cells(std::string prefix, std::string token);

// Runs the link thread and stops and joins it at the end, also when a test fails.
class LinkThread {
 public:
  LinkThread(RealtimeLinkItems items, RealtimeConfig config);
  ~LinkThread();
  void stop_and_join();
  bool joined() const { return !thread_.joinable(); }

 private:
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread thread_;
};

// Sets one environment variable for the guard's life (and clears the other proxy variables).
class ProxyEnvGuard {
 public:
  explicit ProxyEnvGuard(const std::string& https_proxy);
  ~ProxyEnvGuard();
};

}  // namespace omra::test
