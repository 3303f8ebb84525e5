// The round's two player reads racing the window: a logout, or a newer login, that comes while a
// read is in flight is never undone by that read's late reply.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "engine/round.h"
#include "engine/round_plan.h"
#include "tests/support/context_fixture.h"
#include "tests/support/held_request.h"
#include "tests/support/quiet_cfg.h"

namespace omra::test {
namespace {

class RoundRace : public ContextFixture {};

TEST_F(RoundRace, APlayerReadThatLandsAfterTheSessionChangedStoresNothing) {
  const auto newer = std::make_shared<const Json>(Json{{"name", "đăng nhập mới"}});
  const auto log_out = [](Account& a) { (void)take_session(a); };
  const auto log_in_anew = [&](Account& a) {
    auto other = new_client(fake_server_options(server));
    const auto stamp =
        store_session(a, session_generation(a), other, make_auto_ctx(other, nullptr));
    ASSERT_TRUE(stamp);
    ASSERT_TRUE(publish_login(a, *stamp, newer));
  };
  struct Case {
    const char* what;
    // The round's first read is its opening one, the second its closing one.
    std::size_t read;
    std::function<void(Account&)> meanwhile;
    JsonPtr player_after;
  };
  const Case cases[] = {
      {"a logout during the opening read", 1, log_out, nullptr},
      {"a logout during the closing read", 2, log_out, nullptr},
      {"a newer login during the opening read", 1, log_in_anew, newer},
      {"a newer login during the closing read", 2, log_in_anew, newer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Logged in anew on the fixture's client, with no player yet.
    (void)take_session(*account);
    ASSERT_TRUE(store_session(*account, session_generation(*account), client,
                              std::make_shared<AutoCtx>(ctx)));
    account->cfg.set(quiet_cfg());
    reset();
    {
      HeldRequest held(server, "player", c.read);
      std::thread round([&] { run_round(RoundPlan{}, account, sink, 1); });
      ASSERT_TRUE(held.arrived());
      c.meanwhile(*account);
      held.let_go();
      round.join();
    }
    EXPECT_EQ(server.count(role_path("player")), 2u);
    EXPECT_EQ(account_player(*account), c.player_after);
    server.clear_scripts();
  }
}

}  // namespace
}  // namespace omra::test
