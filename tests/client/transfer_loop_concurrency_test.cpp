// The process's transfer loop is made by the first request that needs it; a system that gives
// no thread for it fails that request as this machine's failure, with nothing sent, and a later
// request makes it.

#include "client/transfer_loop.h"

#include <gtest/gtest.h>

#include "client/client.h"
#include "client/http_request.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"
#include "tests/support/no_new_threads.h"

namespace omra {
namespace {

Result<Json> read(Client& c) {
  return http_request(c, HttpMethod::get, test::role_path("player"), std::nullopt,
                      std::string("tok"), SendRule::read);
}

TEST(TransferLoop, NoThreadForItFailsTheRequestHereAndALaterOneMakesIt) {
  test::FakeGameServer server;
  const auto c = new_client(test::test_options(server));
  Result<Json> r = Json();
  {
    const test::NoNewThreads no_threads;
    r = read(*c);
  }
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (ClientError{ErrorKind::local_failure,
                                    "Không chạy được vòng truyền dữ liệu: Resource temporarily "
                                    "unavailable"}));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(c->agent.transfers(), 0u);
  EXPECT_TRUE(read(*c));
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace omra
