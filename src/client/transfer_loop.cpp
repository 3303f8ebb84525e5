#include "client/transfer_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "client/curl_setup.h"

namespace omra {
namespace {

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

using Wake = std::shared_ptr<std::condition_variable>;

// A thread waits for one transfer at a time, on a condition of its own. Whoever tells it holds
// on to the condition until told, after letting go of the lock: by then the waiter may have
// returned, and its thread ended.
const Wake& this_thread_wake() {
  thread_local const Wake wake = std::make_shared<std::condition_variable>();
  return wake;
}

void tell(std::vector<Wake>& waiters) {
  for (const Wake& w : waiters) w->notify_one();
  waiters.clear();
}

std::mutex g_loop_mutex;
std::atomic<TransferLoop*> g_loop{nullptr};

}  // namespace

struct TransferLoop::Waiter {
  explicit Waiter(CURL* handle) : easy(handle), wake(this_thread_wake()) {}

  CURL* easy;
  Wake wake;
  CURLcode result = CURLE_OK;
  bool done = false;
  Waiter* prev = nullptr;
  Waiter* next = nullptr;
};

Expected<TransferLoop*, int> TransferLoop::shared() {
  if (TransferLoop* loop = g_loop.load(std::memory_order_acquire)) return loop;
  std::lock_guard lock(g_loop_mutex);
  if (TransferLoop* loop = g_loop.load(std::memory_order_acquire)) return loop;
  // Made once and never destroyed, like the process's other shared values: transfers may
  // still run on it while the process ends.
  auto* loop = new TransferLoop();
  if (const int err = loop->open(); err != 0) {
    delete loop;
    return Unexpected(err);
  }
  g_loop.store(loop, std::memory_order_release);
  return loop;
}

int TransferLoop::open() {
  curl_init_once();
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epoll_ < 0) return errno;
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    const int err = errno;
    close();
    return err;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = socket_key(wake_, 0);
  multi_ = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev) == 0 ? curl_multi_init() : nullptr;
  if (multi_ == nullptr) {
    const int err = errno != 0 ? errno : ENOMEM;
    close();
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

void TransferLoop::close() {
  if (wake_ >= 0) ::close(wake_);
  if (epoll_ >= 0) ::close(epoll_);
  wake_ = epoll_ = -1;
}

CURLcode TransferLoop::perform(CURL* easy) {
  Waiter me(easy);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &me);
  Lock lock(mutex_);
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  link(me);
  // Started here and now: a request on a kept connection leaves from this thread.
  run_due_timer();
  if (driver_ == nullptr) {
    driver_ = &me;
  } else {
    nudge_driver();
  }
  while (!me.done) {
    if (driver_ == &me) {
      drive(lock);
    } else if (!to_tell_.empty()) {
      tell_waiters(lock);
    } else {
      me.wake->wait(lock);
    }
  }
  if (driver_ == &me) {
    // The transfer that has waited longest drives on.
    driver_ = first_;
    if (driver_ != nullptr) to_tell_.push_back(driver_->wake);
  }
  const CURLcode result = me.result;
  std::vector<Wake> telling;
  telling.swap(to_tell_);
  lock.unlock();
  tell(telling);
  return result;
}

void TransferLoop::drive(Lock& lock) {
  // Until the next socket or the next libcurl timer.
  int wait_ms = -1;
  if (timer_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*timer_ - Clock::now());
    wait_ms =
        static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1'000'000));
  }
  driver_asleep_ = wait_ms != 0;
  nudged_ = false;
  driver_until_ = timer_;
  std::vector<Wake> telling;
  telling.swap(to_tell_);
  lock.unlock();
  tell(telling);
  std::array<epoll_event, kEventsPerWake> events{};
  const int n = ::epoll_wait(epoll_, events.data(), kEventsPerWake, wait_ms);
  lock.lock();
  driver_asleep_ = false;
  int running = 0;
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
  }
  finish_done();
  run_due_timer();
}

void TransferLoop::run_due_timer() {
  if (!timer_ || Clock::now() < *timer_) return;
  timer_.reset();
  int running = 0;
  curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
  finish_done();
}

void TransferLoop::finish_done() {
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    CURL* easy = m->easy_handle;
    const CURLcode result = m->data.result;
    Waiter* w = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &w);
    curl_multi_remove_handle(multi_, easy);
    w->result = result;
    w->done = true;
    unlink(*w);
    to_tell_.push_back(w->wake);
  }
}

void TransferLoop::nudge_driver() {
  if (!driver_asleep_ || nudged_) return;
  const bool sooner = timer_ && (!driver_until_ || *timer_ < *driver_until_);
  if (!driver_->done && !sooner) return;
  nudged_ = true;
  const std::uint64_t one = 1;
  // Fails only when the counter is full, and then the driver is woken already.
  (void)!::write(wake_, &one, sizeof one);
}

void TransferLoop::tell_waiters(Lock& lock) {
  std::vector<Wake> telling;
  telling.swap(to_tell_);
  lock.unlock();
  tell(telling);
  lock.lock();
}

void TransferLoop::link(Waiter& w) {
  w.prev = last_;
  w.next = nullptr;
  (last_ != nullptr ? last_->next : first_) = &w;
  last_ = &w;
}

void TransferLoop::unlink(Waiter& w) {
  (w.prev != nullptr ? w.prev->next : first_) = w.next;
  (w.next != nullptr ? w.next->prev : last_) = w.prev;
  w.prev = w.next = nullptr;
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

}  // namespace omra
