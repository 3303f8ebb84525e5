/*
 * Checks what a freshly built Client holds: a device id mixed from clock nanoseconds and process
 * id, a logged-out session, default timings and limits, a stop flag for its keep-alive, and a
 * proxy taken from the environment once, when it is built. The proxy tests clear four proxy
 * variables around every case, so one case's environment cannot leak into the next or into other
 * tests.
 */
#include "client/client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "client/commands.h"

namespace omra {
namespace {

// Exact outputs for fixed inputs, so any change to the mixing or to how the result is printed
// shows here; a zero clock and pid give twelve zero digits.
TEST(DeviceId, FollowsTheXorshiftOfClockAndProcess) {
  struct Case {
    unsigned __int128 nanos;
    std::uint32_t pid;
    const char* id;
  };
  const Case cases[] = {
      {1700000000123456789u, 4242, "orin-auto-f8c9c7f1054a"},
      {0, 0, "orin-auto-000000000000"},
      {1, 0, "orin-auto-1195511dfe45"},
      // Bits shifted past the top of 128 are lost.
      {(static_cast<unsigned __int128>(1) << 127) + 5, 0xffffffffu, "orin-auto-57d1066c9f67"},
  };
  for (const auto& c : cases) EXPECT_EQ(make_device_id(c.nanos, c.pid), c.id);
}

// The overload without arguments reads the real clock and pid, so only the shape can be checked:
// the 10-character prefix plus 12 digits makes 22.
TEST(DeviceId, HasTwelveHexDigits) {
  const std::regex shape("orin-auto-[0-9a-f]{12}");
  for (int i = 0; i < 20; ++i) {
    const std::string id = make_device_id();
    EXPECT_EQ(id.size(), 22u);
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
  }
  EXPECT_TRUE(std::regex_match(new_client()->device_id, shape));
}

TEST(Client, StartsLoggedOut) {
  const auto c = new_client();
  const ClientSession s = c->session.get();
  EXPECT_EQ(s.token, "");
  EXPECT_EQ(s.prefix, "");
  // The snapshot id starts as "0", not as an empty string.
  EXPECT_EQ(s.snap, "0");
  EXPECT_EQ(s.snap_base, "");
  EXPECT_EQ(s.player, nullptr);
  EXPECT_EQ(s.static_doc, nullptr);
  EXPECT_EQ(cached_player(*c), nullptr);
  EXPECT_FALSE(c->keepalive_stop->load());
  // Compared by pointer: without options a client shares the process-wide endpoints object.
  EXPECT_EQ(c->endpoints.get(), shared_endpoints().get());
  EXPECT_EQ(c->options.request_timeout, std::chrono::seconds(30));
  EXPECT_EQ(c->options.connect_timeout, std::chrono::seconds(30));
  // Only the product is fixed at 30 s, so the pause count and the pause length may change as long
  // as their product stays.
  EXPECT_EQ(c->options.keepalive_pauses * c->options.keepalive_pause, std::chrono::seconds(30));
  // 64 << 20 bytes is 64 MiB.
  EXPECT_EQ(c->options.max_reply_bytes, std::size_t{64} << 20);
}

TEST(Client, DroppingItStopsItsKeepAlive) {
  auto c = new_client();
  // The flag is held by shared pointer, so the test keeps its own handle and can read it after the
  // client is gone.
  const auto stop = c->keepalive_stop;
  c.reset();
  EXPECT_TRUE(stop->load());
}

class ProxyChoice : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* v : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  }
};

TEST_F(ProxyChoice, FromTheEnvironmentWhenTheClientIsBuilt) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;
    std::string proxy;
  };
  // HTTPS variables win over ALL ones. An HTTPS variable set to empty blocks the fallback, while
  // one that is not valid UTF-8 does not. A value with no scheme is kept as given.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"all_proxy", "http://127.0.0.1:3128"}}, "http://127.0.0.1:3128"},
      {{{"HTTPS_PROXY", ""}, {"ALL_PROXY", "http://127.0.0.1:3128"}}, ""},
      {{{"https_proxy", "http://u:p@10.0.0.1:8080"}, {"ALL_PROXY", "http://other:1"}},
       "http://u:p@10.0.0.1:8080"},
      // Not valid UTF-8: counts as unset.
      {{{"HTTPS_PROXY", "http://\xff:1"}, {"all_proxy", "socks5h://127.0.0.1:1080"}},
       "socks5h://127.0.0.1:1080"},
      {{{"HTTPS_PROXY", "127.0.0.1:3128"}}, "127.0.0.1:3128"},
      // Refused by the HTTP client as a proxy: direct, without a message.
      {{{"HTTPS_PROXY", "ftp://127.0.0.1:21"}}, ""},
      {{{"HTTPS_PROXY", "http://[not a host"}}, ""},
  };
  for (const auto& c : cases) {
    clear();
    for (const auto& [name, value] : c.env) setenv(name, value, 1);
    const auto client = new_client();
    EXPECT_EQ(client->proxy, c.proxy);
    // The choice must reach the agent's own options, not just the client's field.
    EXPECT_EQ(client->agent.options().proxy, c.proxy);
  }
  // Chosen once: a later change of the environment does not move an existing client.
  clear();
  const auto client = new_client();
  // Set only after construction, so this client keeps no proxy.
  setenv("HTTPS_PROXY", "http://127.0.0.1:3128", 1);
  EXPECT_EQ(client->proxy, "");
}

}  // namespace
}  // namespace omra
