#pragma once
// A real HTTP proxy for tests: tinyproxy in the foreground on a free loopback port, with its own
// configuration in a temporary directory, optionally with Basic authentication; killed by pid
// when the object goes.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace omra::test {

class TinyProxy {
 public:
  struct Credentials {
    std::string user;
    std::string password;
  };

  // Waits until it accepts connections; aborts the test program if it cannot start.
  explicit TinyProxy(std::optional<Credentials> auth = std::nullopt);
  ~TinyProxy();
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>", with "user:password@" when asked and configured.
  std::string url(bool with_credentials = true) const;
  // The name it puts in the Via header of forwarded requests.
  static constexpr const char* kViaName = "omra-test-proxy";
  // Its log so far.
  std::string log() const;

 private:
  std::optional<Credentials> auth_;
  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A port of 127.0.0.1 that was free a moment ago.
std::uint16_t free_loopback_port();

}  // namespace omra::test
