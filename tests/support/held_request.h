#pragma once
// One request held at the fake game server until the test lets it go, so the test can act at
// the exact moment that request is in flight. Every other request of its role gets the server's
// default reply.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "tests/support/fake_game_server.h"

namespace omra::test {

class HeldRequest {
 public:
  // Holds the `nth` request (from 1) to the path of `role`.
  HeldRequest(FakeGameServer& server, std::string role, std::size_t nth)
      : state_(std::make_shared<State>()) {
    server.script_handler(role_path(role), [&server, role, nth, state = state_](const auto& r) {
      std::unique_lock lock(state->m);
      if (++state->seen == nth) {
        state->arrived = true;
        state->cv.notify_all();
        state->cv.wait(lock, [&] { return state->released; });
      }
      lock.unlock();
      return server.default_reply(role, r);
    });
  }
  HeldRequest(const HeldRequest&) = delete;
  HeldRequest& operator=(const HeldRequest&) = delete;
  // Also when an assertion ends the test early: the server cannot stop while it holds one.
  ~HeldRequest() { let_go(); }

  // Waits until the held request has reached the server; false on time-out.
  bool arrived(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(state_->m);
    return state_->cv.wait_for(lock, limit, [&] { return state_->arrived; });
  }

  void let_go() {
    {
      std::lock_guard lock(state_->m);
      state_->released = true;
    }
    state_->cv.notify_all();
  }

 private:
  struct State {
    std::mutex m;
    std::condition_variable cv;
    std::size_t seen = 0;
    bool arrived = false;
    bool released = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace omra::test
