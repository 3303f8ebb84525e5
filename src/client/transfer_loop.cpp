#include "client/transfer_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>

#include "client/curl_setup.h"
#include "data/detached_thread.h"

namespace omra {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEventsPerWake = 64;

// The epoll data of a socket: its descriptor, and what libcurl waits for on it (CURL_POLL_*),
// which decides how a readiness is told back (as libcurl's own poll would tell it).
std::uint64_t socket_key(curl_socket_t fd, int what) {
  return static_cast<std::uint32_t>(fd) | (static_cast<std::uint64_t>(what) << 32);
}

int curl_events(std::uint64_t key, std::uint32_t ready) {
  const int what = static_cast<int>(key >> 32);
  int mask = 0;
  if ((what & CURL_POLL_IN) && (ready & (EPOLLIN | EPOLLERR | EPOLLHUP))) mask |= CURL_CSELECT_IN;
  if (ready & EPOLLOUT) mask |= CURL_CSELECT_OUT;
  if ((what & CURL_POLL_OUT) && (ready & (EPOLLERR | EPOLLHUP))) mask |= CURL_CSELECT_ERR;
  return mask;
}

std::mutex g_loops_mutex;
std::array<std::atomic<TransferLoop*>, 64> g_loops{};

}  // namespace

// One loop. What a request costs beyond libcurl's own work is the loop's waking up, and one
// loop serves in one wake-up whatever is ready of every account; thousands of accounts need a
// small part of one core's transfers (bench_request_cpu), so more loops would only wake more.
std::size_t TransferLoop::count() {
  return 1;
}

std::size_t TransferLoop::next_slot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1) % count();
}

Expected<TransferLoop*, int> TransferLoop::of(std::size_t slot) {
  if (TransferLoop* loop = g_loops[slot].load(std::memory_order_acquire)) return loop;
  std::lock_guard lock(g_loops_mutex);
  if (TransferLoop* loop = g_loops[slot].load(std::memory_order_acquire)) return loop;
  // Made once and never destroyed, like the process's other shared values: transfers may
  // still run on it while the process ends.
  auto* loop = new TransferLoop();
  if (const int err = loop->open(); err != 0) {
    delete loop;
    return Unexpected(err);
  }
  if (!start_detached([loop] { loop->run(); })) {
    ::close(loop->epoll_);
    ::close(loop->wake_);
    curl_multi_cleanup(loop->multi_);
    delete loop;
    return Unexpected(EAGAIN);
  }
  g_loops[slot].store(loop, std::memory_order_release);
  return loop;
}

int TransferLoop::open() {
  curl_init_once();
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epoll_ < 0) return errno;
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    const int err = errno;
    ::close(epoll_);
    return err;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = socket_key(wake_, 0);
  multi_ = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev) == 0 ? curl_multi_init() : nullptr;
  if (multi_ == nullptr) {
    const int err = errno != 0 ? errno : ENOMEM;
    ::close(wake_);
    ::close(epoll_);
    return err;
  }
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, on_socket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, on_timer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxConnectionsPerShare);
  curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnectionsPerShare);
  return 0;
}

void TransferLoop::add(CURL* easy, LoopTransfer& transfer) {
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back({easy, &transfer});
    wake = asleep_ && !woken_;
    if (wake) woken_ = true;
  }
  if (wake) {
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then the loop is woken already.
    (void)!::write(wake_, &one, sizeof one);
  }
}

int TransferLoop::on_socket(CURL*, curl_socket_t fd, int what, void* self, void* known) {
  auto* loop = static_cast<TransferLoop*>(self);
  if (what == CURL_POLL_REMOVE) {
    // A socket that has been closed already has left the epoll set by itself.
    (void)::epoll_ctl(loop->epoll_, EPOLL_CTL_DEL, fd, nullptr);
    curl_multi_assign(loop->multi_, fd, nullptr);
    return 0;
  }
  epoll_event ev{};
  ev.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
  ev.data.u64 = socket_key(fd, what);
  int op = known != nullptr ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
  if (::epoll_ctl(loop->epoll_, op, fd, &ev) != 0) {
    // libcurl told of the socket on another transfer, or it was closed and its number used
    // again: the other operation then holds.
    op = op == EPOLL_CTL_ADD ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    (void)::epoll_ctl(loop->epoll_, op, fd, &ev);
  }
  // Any value but null: the socket is in the epoll set. A socket that cannot be watched at
  // all ends its transfer at the transfer's own time-out; the multi handle, which every
  // account shares, must not be told to give up.
  curl_multi_assign(loop->multi_, fd, loop);
  return 0;
}

int TransferLoop::on_timer(CURLM*, long timeout_ms, void* self) {
  auto* loop = static_cast<TransferLoop*>(self);
  if (timeout_ms < 0) {
    loop->timer_.reset();
  } else {
    loop->timer_ = Clock::now() + std::chrono::milliseconds(timeout_ms);
  }
  return 0;
}

void TransferLoop::add_waiting() {
  std::vector<Waiting> adding;
  {
    std::lock_guard lock(mutex_);
    adding.swap(waiting_);
  }
  for (const Waiting& w : adding) {
    if (curl_multi_add_handle(multi_, w.easy) != CURLM_OK) w.transfer->ended(CURLE_FAILED_INIT);
  }
}

void TransferLoop::finish_done() {
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    CURL* easy = m->easy_handle;
    const CURLcode result = m->data.result;
    LoopTransfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    curl_multi_remove_handle(multi_, easy);
    transfer->ended(result);
  }
}

void TransferLoop::run() {
  std::array<epoll_event, kEventsPerWake> events{};
  int running = 0;
  for (;;) {
    add_waiting();
    // Until the next socket, the next libcurl timer or the next transfer handed over.
    int wait_ms = -1;
    if (timer_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*timer_ - Clock::now());
      wait_ms =
          static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1'000'000));
    }
    bool sleeps = false;
    if (wait_ms != 0) {
      std::lock_guard lock(mutex_);
      sleeps = waiting_.empty();
      asleep_ = sleeps;
      if (!sleeps) wait_ms = 0;
    }
    const int n = ::epoll_wait(epoll_, events.data(), kEventsPerWake, wait_ms);
    if (sleeps) {
      std::lock_guard lock(mutex_);
      asleep_ = false;
      woken_ = false;
    }
    for (int i = 0; i < n; ++i) {
      const std::uint64_t key = events[static_cast<std::size_t>(i)].data.u64;
      const auto fd = static_cast<curl_socket_t>(static_cast<std::uint32_t>(key));
      if (fd == wake_) {
        std::uint64_t count = 0;
        (void)!::read(wake_, &count, sizeof count);
        continue;
      }
      curl_multi_socket_action(
          multi_, fd, curl_events(key, events[static_cast<std::size_t>(i)].events), &running);
      finish_done();
    }
    if (timer_ && Clock::now() >= *timer_) {
      timer_.reset();
      curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
      finish_done();
    }
  }
}

}  // namespace omra
