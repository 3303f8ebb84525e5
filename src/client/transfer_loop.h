#pragma once
// The transfer loop of the process: one libcurl multi handle for the whole run carries the
// transfers of every account. It has no thread of its own: a thread that sends drives the
// loop itself while its transfer runs and no other thread does, and otherwise sleeps until
// its transfer has ended or the driving falls to it. So a request alone on the loop costs what
// a plain blocking transfer costs, one sleep until the reply, while the requests of many
// accounts at once share one driver's wake-ups. The driver sleeps in epoll until one of the
// loop's sockets is ready or a libcurl timer is due; its descriptors are the epoll instance and
// an eventfd, which another thread writes only when the driver must look again sooner.
//
// The multi handle's connection limits count per share: an account whose transfers use its own
// share (connections, TLS sessions, names) keeps at most two connections. Every use of the
// multi handle and of the connections of its transfers is under the loop's lock.

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "data/expected.h"

namespace omra {

class TransferLoop {
 public:
  // Connections of one share in all, busy or idle.
  static constexpr long kMaxConnectionsPerShare = 2;

  // The loop, made when first asked for. The errno when its descriptors cannot be had; the
  // next call tries again.
  static Expected<TransferLoop*, int> shared();

  TransferLoop(const TransferLoop&) = delete;
  TransferLoop& operator=(const TransferLoop&) = delete;

  // Runs `easy` to its end and returns its result; the handle is out of the multi handle
  // again. Sets the handle's CURLOPT_PRIVATE. The caller holds no lock of its own meanwhile:
  // its thread may run the callbacks of other threads' transfers.
  CURLcode perform(CURL* easy);

 private:
  struct Waiter;
  using Clock = std::chrono::steady_clock;
  using Lock = std::unique_lock<std::mutex>;

  TransferLoop() = default;
  ~TransferLoop() = default;
  // Opens the descriptors and the multi handle; the errno on failure.
  int open();
  void close();

  // Everything below runs under mutex_.
  // One sleep of the driver until a socket is ready or the timer is due, and what came.
  void drive(Lock& lock);
  void run_due_timer();
  void finish_done();
  // After another thread's work on the loop: wakes the sleeping driver when its transfer has
  // ended or the timer now falls before the end of its sleep.
  void nudge_driver();
  // Tells the waiters whose transfers ended or who drive now; lets go of the lock meanwhile.
  void tell_waiters(Lock& lock);
  void link(Waiter& w);
  void unlink(Waiter& w);
  static int on_socket(CURL* easy, curl_socket_t fd, int what, void* loop, void* socket_data);
  static int on_timer(CURLM* multi, long timeout_ms, void* loop);

  std::mutex mutex_;
  CURLM* multi_ = nullptr;
  int epoll_ = -1;
  int wake_ = -1;
  std::optional<Clock::time_point> timer_;
  // The transfers in the multi handle, oldest first.
  Waiter* first_ = nullptr;
  Waiter* last_ = nullptr;
  // The waiter whose thread drives; set whenever a transfer runs.
  Waiter* driver_ = nullptr;
  // The driver is in, or about to enter, its sleep, until `driver_until_` (none: no deadline);
  // `nudged_` once the eventfd has been written for this sleep.
  bool driver_asleep_ = false;
  bool nudged_ = false;
  std::optional<Clock::time_point> driver_until_;
  // Waiters to tell once the lock is let go.
  std::vector<std::shared_ptr<std::condition_variable>> to_tell_;
};

}  // namespace omra
