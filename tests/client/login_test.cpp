/*
 * Drives the login flow against a fake game server: portal login and then ticket exchange under a
 * server prefix, the error kind and message of each failure, keep-alive timing, token use and
 * stopping, logout, account registration, and the prefix helpers. The Login fixture gives each
 * test a fresh server and builds clients whose endpoints point at it. Tests that let keep-alives
 * run set each client's keepalive_stop flag at the end, so no thread keeps posting to the server.
 * Results are checked from the server's record of requests and from the client's session.
 */
#include "client/login.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/commands.h"
#include "client_fixture.h"
#include "tests/support/client_error_printer.h"
#include "tests/support/eventually.h"
#include "tests/support/threads.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;

class Login : public ::testing::Test {
 protected:
  std::shared_ptr<Client> client() { return new_client(test::test_options(server_)); }
  const Endpoints& ep() const { return endpoints_; }
  FakeGameServer server_;
  // Declared after server_ and so built after it; the other order would read a server that is not
  // yet constructed.
  const Endpoints endpoints_ = server_.endpoints_for_test();
};

TEST_F(Login, PortalThenTicketExchangeOnTheServerPrefix) {
  const auto c = client();
  // Stop the keep-alive from the start so that only the login requests are seen.
  const auto player = portal_login(c, "an", "mật khẩu", "s2");
  c->keepalive_stop->store(true);
  ASSERT_TRUE(player) << player.error().message;
  ASSERT_NE(*player, nullptr);
  EXPECT_EQ(**player, FakeGameServer::default_player());

  const auto reqs = server_.requests();
  ASSERT_GE(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].target, ep().path("portal_login"));
  // Keys come out in alphabetical order, and remember is sent as false.
  EXPECT_EQ(reqs[0].body, R"({"password":"mật khẩu","remember":false,"username":"an"})");
  EXPECT_FALSE(reqs[0].header("authorization"));
  // The exchange goes under the chosen server's prefix, and neither login request carries a bearer
  // token.
  EXPECT_EQ(reqs[1].target, "/s2" + ep().path("ticket_exchange"));
  EXPECT_EQ(reqs[1].body, R"({"thietBi":")" + c->device_id + R"(","ticket":"ticket-an"})");
  EXPECT_FALSE(reqs[1].header("authorization"));

  const ClientSession s = c->session.get();
  EXPECT_EQ(s.token, "token-1");
  EXPECT_EQ(s.prefix, "/s2");
  EXPECT_EQ(s.snap, "0") << "the exchange reply's snap is not used";
  EXPECT_EQ(s.snap_base, "");
}

TEST_F(Login, ServerS1HasNoPrefix) {
  const auto c = client();
  ASSERT_TRUE(portal_login(c, "an", "p", "s1"));
  c->keepalive_stop->store(true);
  // The second request is the ticket exchange, which s1 sends with no prefix.
  EXPECT_EQ(server_.requests().at(1).target, ep().path("ticket_exchange"));
  EXPECT_EQ(c->session.get().prefix, "");
}

TEST_F(Login, Failures) {
  const Json servers = Json::array({{{"id", "s2"}}, {{"id", "e1"}}});
  struct Case {
    std::string server;
    Json portal;
    Json exchange;
    ErrorKind kind;
    std::string message;
  };
  // In order: an empty portal reply gets the default text; a portal message is passed through; a
  // server list without s1 lists the ids it has; a missing list lists none; an entry without an id
  // shows as an empty name; an exchange without a token gets the default text; and an empty token
  // passes the exchange's message on.
  const std::vector<Case> cases = {
      {"s1", Json::object(), nullptr, ErrorKind::refused, "Đăng nhập cổng thất bại"},
      {"s1", {{"message", "Sai mật khẩu"}}, nullptr, ErrorKind::refused, "Sai mật khẩu"},
      {"s1",
       {{"ticket", "t"}, {"servers", servers}},
       nullptr,
       ErrorKind::unknown_server,
       "Không thấy máy chủ s1 (có: s2, e1)"},
      {"s1", {{"ticket", "t"}}, nullptr, ErrorKind::unknown_server, "Không thấy máy chủ s1 (có: )"},
      {"s1",
       {{"ticket", "t"}, {"servers", {{{"name", "x"}}, {{"id", "s3"}}}}},
       nullptr,
       ErrorKind::unknown_server,
       "Không thấy máy chủ s1 (có: , s3)"},
      {"s2",
       {{"ticket", "t"}, {"servers", servers}},
       {{"player", Json::object()}},
       ErrorKind::refused,
       "Đổi ticket thất bại"},
      {"s2",
       {{"ticket", "t"}, {"servers", servers}},
       {{"token", ""}, {"message", "Hết hạn"}},
       ErrorKind::refused,
       "Hết hạn"},
  };
  for (const auto& k : cases) {
    server_.script(ep().path("portal_login"), FakeReply::json(k.portal));
    server_.script("/" + k.server + ep().path("ticket_exchange"), FakeReply::json(k.exchange));
    const auto c = client();
    const auto r = portal_login(c, "u", "p", k.server);
    ASSERT_FALSE(r) << k.message;
    EXPECT_EQ(r.error(), (ClientError{k.kind, k.message}));
    // A failed login leaves no token and no cached player behind.
    EXPECT_EQ(c->session.get().token, "");
    EXPECT_EQ(cached_player(*c), nullptr);
  }
  // A non-2xx status wins over refusal: the kind is http_status, with the body's message and the
  // status 503.
  server_.script(ep().path("portal_login"), FakeReply::json({{"message", "Bảo trì"}}, 503));
  const auto r = portal_login(client(), "u", "p", "s1");
  EXPECT_EQ(r.error(), (ClientError{ErrorKind::http_status, "Bảo trì", std::nullopt, 503}));
}

// The numeric id 1 matches the server "1" and gives the prefix /1; an exchange reply without a
// player still logs in, with a null player.
TEST_F(Login, NumericServerIdAndExchangeWithoutPlayer) {
  server_.script(ep().path("portal_login"),
                 FakeReply::json({{"ticket", "t"}, {"servers", {{{"id", 1}}}}}));
  server_.script("/1" + ep().path("ticket_exchange"), FakeReply::json({{"token", "k"}}));
  const auto c = client();
  const auto r = portal_login(c, "u", "p", "1");
  c->keepalive_stop->store(true);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, nullptr);
  EXPECT_EQ(cached_player(*c), nullptr);
  EXPECT_EQ(c->session.get().token, "k");
}

TEST_F(Login, KeepAliveEveryPeriodWithItsOwnToken) {
  const auto a = client();
  const auto b = client();
  ASSERT_TRUE(portal_login(a, "a", "p", "s2"));
  ASSERT_TRUE(portal_login(b, "b", "p", "s1"));
  const std::string keep = ep().path("keep_alive");
  // Waits for six keep-alives; the loop then tells a's, under /s2, from b's, which have no prefix,
  // by their target.
  ASSERT_TRUE(server_.wait_for(keep, 6));
  std::set<std::string> seen;
  for (const auto& r : server_.requests_to(keep)) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "{}");
    const std::string token = r.header("authorization").value_or("");
    if (r.target == "/s2" + keep) {
      EXPECT_EQ(token, "Bearer " + a->session.get().token);
    } else {
      EXPECT_EQ(r.target, keep);
      EXPECT_EQ(token, "Bearer " + b->session.get().token);
    }
    seen.insert(token);
  }
  // Both tokens were seen, so each client used its own.
  EXPECT_EQ(seen.size(), 2u);

  // An empty token only skips a pass.
  b->session.with([](ClientSession& s) { s.token.clear(); });
  const std::size_t before = server_.count(keep);
  ASSERT_TRUE(server_.wait_for("/s2" + keep, server_.count("/s2" + keep) + 3));
  for (const auto& r : server_.requests_to(keep))
    EXPECT_NE(r.header("authorization"), "Bearer ") << "sent without a token";
  EXPECT_GT(server_.count(keep), before);
  a->keepalive_stop->store(true);
  b->keepalive_stop->store(true);
}

// A keep-alive comes only after the whole period, the first one too: never at login, never
// after a single pause. Lower bounds only, so a slow machine cannot break it.
TEST_F(Login, KeepAliveWaitsTheWholePeriodEachTime) {
  using Clock = std::chrono::steady_clock;
  // Shared with the observer, which a late keep-alive may still call after this test's end.
  struct Seen {
    std::mutex mutex;
    std::vector<Clock::time_point> at;
  };
  const auto seen = std::make_shared<Seen>();
  const std::string keep = ep().path("keep_alive");
  server_.on_request([seen, keep](const test::RecordedRequest& r) {
    if (r.path != "/s2" + keep) return;
    std::lock_guard lock(seen->mutex);
    seen->at.push_back(Clock::now());
  });
  auto o = test::test_options(server_);
  o.keepalive_pauses = 10;
  o.keepalive_pause = std::chrono::milliseconds(30);
  // 10 pauses of 30 ms give a period of 300 ms.
  const auto period = o.keepalive_pauses * o.keepalive_pause;
  const auto c = new_client(o);
  // Taken before the login call; the first keep-alive must arrive at least 300 ms after it.
  const auto logged_in = Clock::now();
  ASSERT_TRUE(portal_login(c, "a", "p", "s2"));
  ASSERT_TRUE(server_.wait_for("/s2" + keep, 3));
  c->keepalive_stop->store(true);
  std::lock_guard lock(seen->mutex);
  const auto& sent = seen->at;
  ASSERT_GE(sent.size(), 3u);
  EXPECT_GE(sent[0] - logged_in, period);
  // Each later gap must also be at least the whole 300 ms period.
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i] - sent[i - 1], period) << i;
}

TEST_F(Login, KeepAliveEndsWhenTheClientIsDropped) {
  auto c = client();
  ASSERT_TRUE(portal_login(c, "a", "p", "s2"));
  const std::weak_ptr<Client> weak = c;
  // A copy of the flag outlives the client, so it can still be read once the client is gone.
  const auto stop = c->keepalive_stop;
  const std::string keep = "/s2" + ep().path("keep_alive");
  ASSERT_TRUE(server_.wait_for(keep, 2));
  c.reset();
  // The thread may be in the middle of a request; it lets go of the client right after.
  for (int i = 0; i < 500 && !weak.expired(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(weak.expired());
  // Dropping the last holder ends with the stop flag set.
  EXPECT_TRUE(stop->load());
  const std::size_t n = server_.count(keep);
  // No keep-alive may arrive during the 200 ms after the thread has ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(server_.count(keep), n);
}

// With its period far away a keep-alive thread sleeps, it does not poll: a logout, or the end of
// the last holder of its client, ends it at once and nothing is sent.
TEST_F(Login, AStopEndsTheSleepingKeepAliveAtOnce) {
  for (const bool logout : {true, false}) {
    SCOPED_TRACE(logout ? "logout" : "client dropped");
    auto o = test::test_options(server_);
    o.keepalive_pauses = 1;
    // One pause of an hour, so no keep-alive can fall due during this test.
    o.keepalive_pause = std::chrono::hours(1);
    auto c = new_client(o);
    ASSERT_TRUE(portal_login(c, "a", "p", "s1"));
    // The thread holds the flag as long as it lives; it is asleep in its wait.
    const std::weak_ptr<StopFlag> flag = c->keepalive_stop;
    // Two owners: the client and the sleeping keep-alive thread.
    ASSERT_EQ(flag.use_count(), 2);
    ASSERT_TRUE(test::eventually(test::other_threads_asleep));
    if (logout) {
      logout_job(c);
    } else {
      c.reset();
    }
    // After a logout only the client still holds the flag; after the drop no one does.
    EXPECT_TRUE(test::eventually([&] { return flag.use_count() == (logout ? 1 : 0); }));
  }
  // Across both rounds not one keep-alive went out.
  EXPECT_EQ(server_.count(ep().path("keep_alive")), 0u);
}

TEST_F(Login, LogoutEndsTheSession) {
  auto o = test::test_options(server_);
  o.keepalive_pauses = 1000;  // no keep-alive during this test
  const auto c = new_client(o);
  ASSERT_TRUE(portal_login(c, "a", "p", "s2"));
  const std::string token = c->session.get().token;
  // Gives the session a static document, to show that logout keeps it.
  c->session.with(
      [](ClientSession& s) { s.static_doc = std::make_shared<const Json>(Json::object()); });
  logout_job(c);
  EXPECT_TRUE(c->keepalive_stop->load());
  const auto out = server_.requests_to("/s2" + ep().path("logout"));
  ASSERT_EQ(out.size(), 1u);
  // Logout sends an empty ticket, with the bearer token the client held before the logout.
  EXPECT_EQ(out[0].body, R"({"ticket":""})");
  EXPECT_EQ(out[0].header("authorization"), "Bearer " + token);
  const ClientSession s = c->session.get();
  // The token and player are cleared, while the prefix and the static document stay.
  EXPECT_EQ(s.token, "");
  EXPECT_EQ(s.player, nullptr);
  EXPECT_EQ(s.prefix, "/s2");
  EXPECT_NE(s.static_doc, nullptr);
  EXPECT_EQ(server_.count(ep().path("keep_alive")), 0u);

  // Without a token nothing is sent; the cached player is still cleared.
  const auto d = client();
  d->session.with(
      [](ClientSession& s) { s.player = std::make_shared<const Json>(Json::object()); });
  server_.clear_requests();
  logout_job(d);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_EQ(cached_player(*d), nullptr);
  EXPECT_TRUE(d->keepalive_stop->load());
}

// A refusal is told apart from a transport failure by its kind; whatever else answers counts
// as done, and the request is never sent twice.
TEST_F(Login, RegistrationRefusedOnlyByOkFalse) {
  struct Case {
    FakeReply reply;
    std::optional<ClientError> error;  // nullopt: registered
  };
  // Only a boolean ok false is a refusal, with a default text when the message is empty; a 500 is
  // an http_status error; an empty object, ok 0 and the string "false" all count as registered.
  const std::vector<Case> cases = {
      {FakeReply::json({{"ok", false}, {"message", "Tên đã tồn tại"}}),
       ClientError{ErrorKind::refused, "Tên đã tồn tại"}},
      {FakeReply::json({{"ok", false}, {"message", ""}}),
       ClientError{ErrorKind::refused, "Đăng ký thất bại"}},
      {FakeReply::json({{"message", "Máy chủ bận"}}, 500),
       ClientError{ErrorKind::http_status, "Máy chủ bận", std::nullopt, 500}},
      {FakeReply::json(Json::object()), std::nullopt},
      {FakeReply::json({{"ok", 0}}), std::nullopt},
      {FakeReply::json({{"ok", "false"}}), std::nullopt},
  };
  const std::string path = ep().path("registration");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.error ? k.error->message : std::string("registered"));
    server_.clear_requests();
    server_.script(path, k.reply);
    const auto c = client();
    const Result<void> r = register_account(*c, "moi", "mật khẩu");
    // Succeeds exactly when the case expects no error; the error itself is compared only when both
    // agree that the call failed.
    EXPECT_EQ(r.has_value(), !k.error);
    if (!r && k.error) {
      EXPECT_EQ(r.error(), *k.error);
    }
    const auto sent = server_.requests_to(path);
    // One request per case, whatever the reply, so nothing is sent twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, R"({"password":"mật khẩu","username":"moi"})");
    EXPECT_FALSE(sent[0].header("authorization"));
  }
  server_.clear_requests();
  // A dropped reply gives a lost_write error, and the request reached the server only once.
  server_.script(path, FakeReply::drop());
  const Result<void> lost = register_account(*client(), "moi", "p");
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.error().kind, ErrorKind::lost_write);
  EXPECT_EQ(server_.requests_to(path).size(), 1u);
}

TEST(LoginHelpers, PrefixAndNonEmpty) {
  // Only the exact lowercase s1 has no prefix; S1 gets /S1.
  EXPECT_EQ(server_prefix("s1"), "");
  EXPECT_EQ(server_prefix("s2"), "/s2");
  EXPECT_EQ(server_prefix("S1"), "/S1");
  EXPECT_EQ(non_empty_or("a", "b"), "a");
  EXPECT_EQ(non_empty_or("", "b"), "b");
}

}  // namespace
}  // namespace omra
