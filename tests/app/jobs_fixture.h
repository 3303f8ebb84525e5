#pragma once
// Accounts served by the in-process fake game server: client options pointed at it with short
// timings, a log that prints into a private file, and the log lines without their time.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/login.h"
#include "records/account.h"
#include "records/log.h"
#include "records/settings_defaults.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace omra::test {

class JobsFixture : public ::testing::Test {
 protected:
  JobsFixture() : out_fd_(private_file()) { log = make_log_sink(out_fd_); }
  ~JobsFixture() override { ::close(out_fd_); }

  ClientOptions options() const { return test_options(server); }

  std::shared_ptr<Account> new_account(const std::string& user = "tester",
                                       const std::string& password = "pw",
                                       const std::string& server_code = "s1",
                                       Json cfg = Json::object()) {
    return make_account(user, password, server_code, normalize_cfg(cfg));
  }

  // A client logged in on the fake server, as a job would have it.
  std::shared_ptr<Client> logged_in_client(const Account& a) {
    auto client = new_client(options());
    EXPECT_TRUE(portal_login(client, a.user, a.password, a.server));
    return client;
  }

  // The stored lines without "[hh:mm:ss] ".
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log->snapshot()) out.push_back(e.line.substr(11));
    return out;
  }
  std::vector<std::optional<std::string>> tags() const {
    std::vector<std::optional<std::string>> out;
    for (const LogEntry& e : log->snapshot()) out.push_back(e.tag);
    return out;
  }

  // Everything printed so far.
  std::string printed() const { return file_text(out_fd_); }

  FakeGameServer server;
  std::shared_ptr<LogSink> log;

 private:
  int out_fd_ = -1;
};

}  // namespace omra::test
