#pragma once
// The transfer loops of the process: a fixed number of threads, each driving one libcurl multi
// handle for the whole run, carry the transfers of every account. A loop is made when it is
// first needed and lives to the end of the process; it sleeps in epoll until one of its sockets
// is ready, a libcurl timer is due or a transfer is handed to it, so it costs nothing while no
// transfer runs. Its descriptors are the epoll instance and the wake-up eventfd.
//
// The multi handle's connection limits count per share: an account whose transfers use its own
// share (connections, TLS sessions, names) keeps at most two connections. All transfers of one
// share must go to the same loop, so only that loop's thread ever touches its connections.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "data/expected.h"

namespace omra {

// A transfer handed to a loop, told on the loop's thread when it is over.
class LoopTransfer {
 public:
  // The transfer has ended with `result` and its handle is out of the loop's multi handle: the
  // loop touches neither again.
  virtual void ended(CURLcode result) = 0;

  virtual ~LoopTransfer() = default;
};

class TransferLoop {
 public:
  // Connections of one share in all, busy or idle.
  static constexpr long kMaxConnectionsPerShare = 2;

  // The number of loops of the process.
  static std::size_t count();
  // A loop for a new share, spreading shares over the loops in turn.
  static std::size_t next_slot();
  // The loop of `slot` (below count()), made when first asked for. The errno when its
  // descriptors or its thread cannot be had; the next call tries again.
  static Expected<TransferLoop*, int> of(std::size_t slot);

  TransferLoop(const TransferLoop&) = delete;
  TransferLoop& operator=(const TransferLoop&) = delete;

  // Hands `easy` over: the loop adds it to its multi handle and calls `transfer.ended` once it
  // is done. Sets the handle's CURLOPT_PRIVATE. Both must live until then.
  void add(CURL* easy, LoopTransfer& transfer);

 private:
  TransferLoop() = default;
  ~TransferLoop() = default;
  // Opens the descriptors and the multi handle; the errno on failure.
  int open();
  [[noreturn]] void run();
  void add_waiting();
  void finish_done();
  static int on_socket(CURL* easy, curl_socket_t fd, int what, void* loop, void* socket_data);
  static int on_timer(CURLM* multi, long timeout_ms, void* loop);

  // Only the loop's thread touches these once it runs.
  CURLM* multi_ = nullptr;
  int epoll_ = -1;
  int wake_ = -1;
  std::optional<std::chrono::steady_clock::time_point> timer_;

  struct Waiting {
    CURL* easy;
    LoopTransfer* transfer;
  };
  std::mutex mutex_;
  std::vector<Waiting> waiting_;
  // The loop is in, or about to enter, its sleep; a new transfer then writes the eventfd.
  bool asleep_ = false;
  bool woken_ = false;
};

}  // namespace omra
