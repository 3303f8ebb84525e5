#pragma once
// A Client pointed at an in-process fake game server, with short test timings.

#include <chrono>
#include <memory>

#include "client/client.h"
#include "tests/support/fake_game_server.h"

namespace omra::testing {

inline ClientOptions test_options(const FakeGameServer& server) {
  ClientOptions o;
  o.endpoints = server.shared_endpoints_for_test();
  o.request_timeout = std::chrono::seconds(10);
  o.connect_timeout = std::chrono::seconds(10);
  o.keepalive_pauses = 2;
  o.keepalive_pause = std::chrono::milliseconds(10);
  return o;
}

// The endpoints of the built-in file with a given origin (for tests that need no server).
inline std::shared_ptr<const Endpoints> endpoints_at(std::string origin) {
  Endpoints e = builtin_endpoints();
  e.web_origin = std::move(origin);
  return std::make_shared<const Endpoints>(std::move(e));
}

}  // namespace omra::testing
