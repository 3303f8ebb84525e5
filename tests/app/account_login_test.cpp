#include "app/account_login.h"

#include <gtest/gtest.h>

#include "jobs_fixture.h"
#include "records/auto_ctx.h"
#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

using test::FakeReply;

class AccountLoginTest : public test::JobsFixture {};

// The login stores the session alone: the player document and the status are the caller's.
TEST_F(AccountLoginTest, StoresTheSessionButNotThePlayerOrTheStatus) {
  auto account = new_account();
  const auto client = new_client(options());
  const auto login = log_in_account(*account, client, log);
  ASSERT_TRUE(login) << login.error().message;
  ASSERT_TRUE(*login);
  EXPECT_EQ((*login)->client, client);
  ASSERT_TRUE((*login)->player);
  EXPECT_EQ(*(*login)->player, test::FakeGameServer::default_player());
  EXPECT_EQ((*login)->stamp, account_session(*account).stamp);
  EXPECT_EQ(account_client(*account), client);
  ASSERT_TRUE(account_ctx(*account));
  EXPECT_EQ(account_ctx(*account)->client, client);
  EXPECT_EQ(account_player(*account), nullptr);
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  // The context logs with the account tag.
  account_ctx(*account)->log("  · kiểm tra");
  EXPECT_EQ(log->snapshot().back().tag, std::optional<std::string>("tester@s1"));
}

TEST_F(AccountLoginTest, AFailedLoginChangesNothing) {
  server.script(test::role_path("portal_login"),
                FakeReply::json({{"message", "Sai mật khẩu"}}, 401));
  auto account = new_account();
  const auto login = log_in_account(*account, new_client(options()), log);
  ASSERT_FALSE(login);
  EXPECT_EQ(login.error(),
            (ClientError{ErrorKind::http_status, "Sai mật khẩu", std::nullopt, 401}));
  EXPECT_FALSE(account_has_client(*account));
  EXPECT_TRUE(log->snapshot().empty());
}

// A logout while the login is under way wins: nothing is stored, and the new client's
// keep-alive is stopped.
TEST_F(AccountLoginTest, ALogoutDuringTheLoginStoresNothing) {
  auto account = new_account();
  server.script_handler(test::role_path("portal_login"), [&](const test::RecordedRequest&) {
    (void)take_session(*account);
    return FakeReply::json({{"ticket", "ticket-tester"}, {"servers", {{{"id", "s1"}}}}});
  });
  const auto client = new_client(options());
  const auto login = log_in_account(*account, client, log);
  ASSERT_TRUE(login) << login.error().message;
  EXPECT_FALSE(*login);
  EXPECT_FALSE(account_has_client(*account));
  EXPECT_TRUE(client->keepalive_stop->load());
}

}  // namespace
}  // namespace omra
