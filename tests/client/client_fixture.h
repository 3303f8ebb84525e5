#pragma once
// A Client pointed at an in-process fake game server, with short test timings.

#include <memory>

#include "client/client.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"

namespace omra::test {

// The endpoints of the built-in file with a given origin (for tests that need no server).
inline std::shared_ptr<const Endpoints> endpoints_at(std::string origin) {
  Endpoints e = builtin_endpoints();
  e.web_origin = std::move(origin);
  return std::make_shared<const Endpoints>(std::move(e));
}

}  // namespace omra::test
