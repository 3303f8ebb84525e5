#include "app/login_jobs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <regex>

#include "app/worker.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "jobs_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string& kPlayerPath = test::role_path("player");

class LoginJob : public test::JobsFixture {
 protected:
  void SetUp() override {
    // The lord exists unless a test says otherwise: lord creation stays quiet.
    Json player = FakeGameServer::default_player();
    player["emperorCreated"] = true;
    server.script(kPlayerPath, FakeReply::json({{"player", player}, {"snap", "s1.2"}}));
  }
};

TEST_F(LoginJob, StoresTheSessionPlayerAndStatusAndSaysWhoLoggedIn) {
  server.script("overview_state",
                FakeReply::json({{"ok", true},
                                 {"result",
                                  {{"meta",
                                    {{"tuong", Json::array({{{"gi", 7}, {"ten", "Na Tra"}}})},
                                     {"nhaCap", {{"13", 4}}}}}}}}));
  auto account = new_account();
  login_job(log, account, options());

  const std::shared_ptr<Client> client = account_client(*account);
  ASSERT_TRUE(client);
  ASSERT_TRUE(account_ctx(*account));
  EXPECT_EQ(account_ctx(*account)->client, client);
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  ASSERT_TRUE(account_player(*account));
  EXPECT_EQ(json_string(*account_player(*account), "name"), "Tester");
  EXPECT_THAT(lines(), ElementsAre("[tester@s1] Đang đăng nhập tester@s1 ...",
                                   "[tester@s1] ✔ tester@s1: nhân vật Tester (cấp hiển thị 13), "
                                   "thành chính Triều Ca."));
  // The overview refresh ran on the job's thread.
  EXPECT_EQ(server.count("overview_state"), 1u);
  const Json cfg = clone_account_cfg(*account);
  EXPECT_EQ(cfg["tuong_ds"][0]["ten"], "Na Tra");
  EXPECT_TRUE(json_equal(cfg["nha_dang"], Json::array()));
  // The context logs with the account's tag.
  account_ctx(*account)->log("  · kiểm tra");
  EXPECT_EQ(log->snapshot().back().tag, std::optional<std::string>("tester@s1"));
}

TEST_F(LoginJob, ShownLevelCityAndFallbackToTheLoginDocument) {
  struct Case {
    const char* what;
    std::optional<Json> fetched;  // nullopt: the player read fails
    const char* expected;
  };
  const Case cases[] = {
      {"no cities, level 0", Json{{"name", "A"}, {"level", 0}, {"emperorCreated", 1}},
       "✔ tester@s1: nhân vật A (cấp hiển thị 1), thành chính ."},
      {"cities not a list",
       Json{{"name", "B"}, {"level", "4"}, {"cities", {{"name", "x"}}}, {"emperorCreated", true}},
       "✔ tester@s1: nhân vật B (cấp hiển thị 5), thành chính ."},
      {"read fails: the login document", std::nullopt,
       "✔ tester@s1: nhân vật Tester (cấp hiển thị 13), thành chính Triều Ca."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clear_scripts();
    log = make_log_sink(-1);
    if (c.fetched) {
      server.script(kPlayerPath, FakeReply::json({{"player", *c.fetched}, {"snap", "s1.2"}}));
    } else {
      server.script(kPlayerPath, FakeReply::json({{"message", "bảo trì"}}, 503));
    }
    auto account = new_account();
    login_job(log, account, options());
    EXPECT_EQ(lines().back(), std::string("[tester@s1] ") + c.expected);
    EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  }
}

TEST_F(LoginJob, KeepsMembersTheReplyListsAsUnchanged) {
  // The second read's reply leaves "generals" out and says it is unchanged: the account keeps
  // the first read's generals, as the client's merged copy does.
  Json full = FakeGameServer::default_player();
  full["emperorCreated"] = true;
  server.script_sequence(
      kPlayerPath, {FakeReply::json({{"player", full}, {"snap", "s1.2"}}),
                    FakeReply::json({{"player", {{"name", "Tester"}, {"emperorCreated", true}}},
                                     {"giuNguyen", Json::array({"generals"})},
                                     {"snap", "s1.3"}})});
  auto account = new_account();
  login_job(log, account, options());
  const JsonPtr player = account_player(*account);
  ASSERT_TRUE(player);
  EXPECT_TRUE(json_member(*player, "generals").is_array());
  EXPECT_FALSE(json_member(*player, "generals").empty());
}

TEST_F(LoginJob, AFailedLoginSaysWhyAndLeavesAStoredSessionAlone) {
  server.script(test::role_path("portal_login"),
                FakeReply::json({{"message", "Sai mật khẩu"}}, 401));
  auto fresh = new_account();
  fresh->status.set("something");
  login_job(log, fresh, options());
  EXPECT_EQ(fresh->status.get(), kStatusLoggedOut);
  EXPECT_EQ(lines().back(), "[tester@s1] ✖ Đăng nhập tester@s1 thất bại: Sai mật khẩu");
  EXPECT_FALSE(account_has_client(*fresh));

  auto online = new_account("b");
  auto old_client = new_client(options());
  ASSERT_TRUE(store_session(*online, session_generation(*online), old_client,
                            make_auto_ctx(old_client, nullptr)));
  online->status.set(std::string(kStatusLoggedIn));
  login_job(log, online, options());
  EXPECT_EQ(online->status.get(), kStatusLoggedIn);
  EXPECT_EQ(account_client(*online), old_client);
}

TEST_F(LoginJob, ALoginOfALoggedInAccountReplacesItsSession) {
  auto account = new_account();
  login_job(log, account, options());
  const std::shared_ptr<Client> first = account_client(*account);
  const std::shared_ptr<AutoCtx> first_ctx = account_ctx(*account);
  login_job(log, account, options());
  EXPECT_NE(account_client(*account), first);
  EXPECT_NE(account_ctx(*account), first_ctx);
  // The replaced session's keep-alive ends; it is not logged out.
  EXPECT_TRUE(first->keepalive_stop->load());
  EXPECT_FALSE(account_client(*account)->keepalive_stop->load());
  EXPECT_EQ(server.count(test::role_path("logout")), 0u);
}

TEST_F(LoginJob, AnUnreadablePasswordIsNeverSent) {
  auto account =
      make_account("an", "", "s2", normalize_cfg(Json::object()), "omra-protected:v1:AAAA", true);
  login_job(log, account, options());
  EXPECT_THAT(lines(), ElementsAre("[an@s2] Đang đăng nhập an@s2 ...",
                                   "[an@s2] ✖ Không giải mã được mật khẩu của an@s2"));
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_TRUE(server.requests().empty());
  register_job(log, account, options());
  EXPECT_EQ(lines().back(), "[an@s2] ✖ Không giải mã được mật khẩu của an@s2");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(LoginJob, SpawnedJobRunsOnItsOwnThread) {
  auto account = new_account();
  spawn_login(log, account, options());
  EXPECT_TRUE(test::eventually([&] { return account->status.get() == kStatusLoggedIn; }));
  EXPECT_TRUE(test::eventually([&] { return server.count("overview_state") == 1; }));
}

// ------------------------------------------------------------------ registration

class RegisterJob : public LoginJob {};

TEST_F(RegisterJob, SendsOnceThenLogsIn) {
  auto account = new_account("moi", "mật khẩu", "s3");
  register_job(log, account, options());
  const auto reg = server.requests_to(test::role_path("registration"));
  ASSERT_EQ(reg.size(), 1u);
  EXPECT_EQ(reg[0].method, "POST");
  EXPECT_EQ(reg[0].path, test::role_path("registration"));
  ASSERT_TRUE(reg[0].json);
  EXPECT_TRUE(json_equal(*reg[0].json, Json{{"username", "moi"}, {"password", "mật khẩu"}}));
  EXPECT_FALSE(reg[0].header("authorization"));
  EXPECT_EQ(server.count(test::role_path("portal_login")), 1u);
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  EXPECT_TRUE(account_has_client(*account));
  EXPECT_EQ(server.count("overview_state"), 1u);
  // Untagged outcome, then no summary line.
  EXPECT_THAT(lines(), ElementsAre("✔ Đăng ký xong: moi — đang đăng nhập..."));
  EXPECT_EQ(tags()[0], std::nullopt);
}

TEST_F(RegisterJob, RefusalsAndWhatCountsAsSuccess) {
  struct Case {
    FakeReply reply;
    std::string expected;  // empty: a success
  };
  const Case cases[] = {
      {FakeReply::json({{"ok", false}, {"message", ""}}), "✖ Đăng ký thất bại: Đăng ký thất bại"},
      {FakeReply::json({{"ok", false}}), "✖ Đăng ký thất bại: Đăng ký thất bại"},
      {FakeReply::json({{"ok", false}, {"message", "Tên đã tồn tại"}}),
       "✖ Đăng ký thất bại: Tên đã tồn tại"},
      {FakeReply::json({{"message", "Máy chủ bận"}}, 500), "✖ Đăng ký thất bại: Máy chủ bận"},
      // The server's own text is a refusal whatever it says.
      {FakeReply::json({{"message", "Mất phản hồi sau khi gửi lệnh ghi (x)"}}, 500),
       "✖ Đăng ký thất bại: Mất phản hồi sau khi gửi lệnh ghi (x)"},
      {FakeReply::json(Json::object()), ""},
      {FakeReply::json({{"ok", 0}}), ""},
      {FakeReply::json({{"ok", "false"}}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.empty() ? std::string("success") : c.expected);
    server.clear_requests();
    server.script(test::role_path("registration"), c.reply);
    log = make_log_sink(-1);
    auto account = new_account("moi");
    register_job(log, account, options());
    EXPECT_EQ(server.count(test::role_path("registration")), 1u);
    if (c.expected.empty()) {
      EXPECT_EQ(lines().front(), "✔ Đăng ký xong: moi — đang đăng nhập...");
      EXPECT_EQ(account->status.get(), kStatusLoggedIn);
    } else {
      EXPECT_THAT(lines(), ElementsAre(c.expected));
      EXPECT_EQ(tags()[0], std::nullopt);
      EXPECT_EQ(server.count(test::role_path("portal_login")), 0u);
      EXPECT_EQ(account->status.get(), kStatusLoggedOut);
    }
  }
}

TEST_F(RegisterJob, ALostReplyIsNotResentAndTheLoginTells) {
  server.script(test::role_path("registration"), FakeReply::drop());
  auto account = new_account("moi");
  register_job(log, account, options());
  EXPECT_EQ(server.count(test::role_path("registration")), 1u);
  ASSERT_FALSE(lines().empty());
  EXPECT_THAT(lines()[0], StartsWith("Mất phản hồi sau khi gửi lệnh ghi ("));
  EXPECT_EQ(tags()[0], std::nullopt);
  EXPECT_EQ(server.count(test::role_path("portal_login")), 1u);
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
}

TEST_F(RegisterJob, AFailedLoginAfterRegistrationLeavesTheStatus) {
  server.script(test::role_path("portal_login"),
                FakeReply::json({{"message", "Chưa kích hoạt"}}, 403));
  auto account = new_account("moi");
  account->status.set("giữ nguyên");
  register_job(log, account, options());
  EXPECT_THAT(lines(), ElementsAre("✔ Đăng ký xong: moi — đang đăng nhập...",
                                   "[moi@s1] ✖ Đăng nhập moi@s1 thất bại: Chưa kích hoạt"));
  EXPECT_EQ(account->status.get(), "giữ nguyên");
}

// ------------------------------------------------------------------ secrets stay secret

// Standard output and standard error go to a private file while it lives.
class CapturedOutput {
 public:
  CapturedOutput() : file_(test::private_file()) {
    std::fflush(nullptr);
    saved_out_ = ::dup(STDOUT_FILENO);
    saved_err_ = ::dup(STDERR_FILENO);
    ::dup2(file_, STDOUT_FILENO);
    ::dup2(file_, STDERR_FILENO);
  }
  ~CapturedOutput() { restore(); }
  // Puts the real outputs back and returns what was written meanwhile.
  std::string restore() {
    if (saved_out_ >= 0) {
      std::fflush(nullptr);
      ::dup2(saved_out_, STDOUT_FILENO);
      ::dup2(saved_err_, STDERR_FILENO);
      ::close(saved_out_);
      ::close(saved_err_);
      saved_out_ = saved_err_ = -1;
    }
    return test::file_text(file_);
  }

 private:
  int file_ = -1;
  int saved_out_ = -1;
  int saved_err_ = -1;
};

TEST_F(LoginJob, NoPasswordOrTokenIsPrintedOrLogged) {
  const std::string password = "Sieu-Bi-Mat-9731";
  Json unlorded = FakeGameServer::default_player();
  server.script(kPlayerPath, FakeReply::json({{"player", unlorded}, {"snap", "s1.2"}}));
  CapturedOutput captured;
  // The log prints where the program prints: standard output.
  log = make_log_sink(STDOUT_FILENO);
  auto account = new_account("an", password, "s2");
  login_job(log, account, options());
  register_job(log, new_account("moi", password, "s1"), options());
  // The worker's own login and a whole round with the default settings (Pha 1 alone).
  auto worked = new_account("bon", password, "s3");
  WorkerOptions worker;
  worker.pauses_per_unit = 1;
  worker.pause = std::chrono::milliseconds(1);
  worker.client = options();
  start_auto(log, std::make_shared<RoundInterval>(0), worked, RoundPlan{}, worker);
  const bool round_done = test::eventually([&] { return worked->round_counter.load() >= 2; });
  stop_auto(log, worked);
  const bool worker_ended = test::eventually([&] { return !worked->worker_alive(); });
  server.script(test::role_path("portal_login"),
                FakeReply::json({{"message", "Sai mật khẩu"}}, 401));
  login_job(log, new_account("ba", password), options());

  std::string everything = captured.restore();
  ASSERT_TRUE(round_done);
  ASSERT_TRUE(worker_ended);
  ASSERT_THAT(everything, HasSubstr("✔ Vòng 1 xong"));
  for (const std::string& line : lines()) everything += line + "\n";
  EXPECT_EQ(everything.find(password), std::string::npos) << everything;
  // Every bearer token the fake server handed out.
  EXPECT_FALSE(std::regex_search(everything, std::regex("token-[0-9]+"))) << everything;
  EXPECT_EQ(everything.find("ticket-"), std::string::npos) << everything;
}

}  // namespace
}  // namespace omra
