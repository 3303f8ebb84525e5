#pragma once
// Client options pointed at the in-process fake game server, with time-outs generous enough for
// a loaded machine; over TLS they trust the test authority.

#include <chrono>

#include "client/client.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/test_authority.h"

namespace omra::test {

// The server's endpoints and 10 s time-outs; the keep-alive keeps its own timings.
inline ClientOptions fake_server_options(const FakeGameServer& server) {
  ClientOptions o;
  o.endpoints = server.shared_endpoints_for_test();
  o.request_timeout = std::chrono::seconds(10);
  o.connect_timeout = std::chrono::seconds(10);
  if (server.tls()) o.trust_pem = test_authority().ca_pem;
  return o;
}

// The same with a keep-alive that ticks in milliseconds.
inline ClientOptions test_options(const FakeGameServer& server) {
  ClientOptions o = fake_server_options(server);
  o.keepalive_pauses = 2;
  o.keepalive_pause = std::chrono::milliseconds(10);
  return o;
}

}  // namespace omra::test
