// Many accounts at once, as a desktop user runs them: the program's start-up and workers in a
// child process (see accounts_child_main.cpp) whose soft open-file limit is a desktop's usual
// 1024, against the fake game server in this process. Start-up raises the limit, so every
// account finishes its first round; a process that truly runs out of descriptors says so.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "data/json.h"
#include "data/json_reader.h"
#include "data/open_file_limit.h"
#include "records/password_protection.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Accounts that logged in and finished round 1, from the lines the child printed.
std::set<std::string> finished_round_one(std::string_view printed) {
  std::set<std::string> tags;
  std::istringstream lines{std::string(printed)};
  for (std::string line; std::getline(lines, line);) {
    const std::size_t done = line.find("] ✔ Vòng 1 xong");
    if (done == std::string::npos) continue;
    const std::size_t open = line.find("] [");
    if (open != std::string::npos && open + 3 < done)
      tags.insert(line.substr(open + 3, done - open - 3));
  }
  return tags;
}

class ManyAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    // This process holds the server's ends of every connection.
    raise_open_file_limit();
  }

  void write_files(int accounts) {
    dir_.write("endpoints.json", dump_json(Json{{"web_origin", server_.origin()}}));
    Json list = Json::array();
    for (int i = 0; i < accounts; ++i)
      list.push_back({{"user", "acc" + std::to_string(i)}, {"password", "pw"}, {"server", "s1"}});
    dir_.write(
        "accounts.json",
        dump_json(Json{{"accounts", list}, {"cfg", {{"loop_min", 5}, {"auto_on_open", true}}}}));
  }

  test::FakeGameServer server_{{.keep_alive_seconds = 60, .endpoints = nullptr, .tls = false}};
  test::TempDir dir_;
};

TEST_F(ManyAccounts, SixHundredAccountsUnderADesktopLimitAllFinishTheirFirstRound) {
  constexpr int kAccounts = 600;
  const auto limit = open_file_limit();
  ASSERT_TRUE(limit);
  if (limit->hard < descriptors_needed(kAccounts) + 4 * kAccounts)
    GTEST_SKIP() << "the hard open-file limit " << limit->hard << " is too low for this test";
  write_files(kAccounts);
  const test::ChildRun run = test::run_child(
      {OMRA_ACCOUNTS_CHILD, dir_.path().string(), "1024", "keep"}, std::chrono::seconds(280),
      [&](std::string_view printed) { return finished_round_one(printed).size() == kAccounts; });
  EXPECT_EQ(finished_round_one(run.printed).size(), static_cast<std::size_t>(kAccounts));
  std::istringstream lines(run.printed);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_THAT(line, Not(HasSubstr("✖"))) << "no account failed";
    EXPECT_THAT(line, Not(HasSubstr("  ! "))) << "no task failed";
    EXPECT_THAT(line, Not(HasSubstr("Giới hạn tệp mở"))) << "the raised limit is enough";
  }
}

TEST_F(ManyAccounts, AProcessOutOfDescriptorsSaysItsLimitWasMet) {
  // More accounts than descriptors: each logged-in account keeps a connection.
  constexpr int kAccounts = 60;
  write_files(kAccounts);
  // The hard limit as low as the soft one: start-up cannot raise it.
  const test::ChildRun run = test::run_child(
      {OMRA_ACCOUNTS_CHILD, dir_.path().string(), "48", "48"}, std::chrono::seconds(120),
      [](std::string_view printed) {
        return printed.find("thất bại: Chương trình đã dùng hết") != std::string_view::npos;
      });
  EXPECT_THAT(run.printed, HasSubstr("⚠ Giới hạn tệp mở của hệ thống là 48, dưới mức 544 mà 60 tài "
                                     "khoản có thể cần: chỉ đủ cho 0 tài khoản chạy cùng lúc."));
  EXPECT_THAT(run.printed,
              HasSubstr("thất bại: Chương trình đã dùng hết giới hạn tệp mở (48 tệp) — lỗi tại máy "
                        "này, không phải lỗi mạng"));
  EXPECT_THAT(run.printed, Not(HasSubstr("Couldn't connect")));
}

// The warning comes before every other line of start-up, here the accounts file's line about a
// refused key file, so it is the first thing the user reads.
TEST_F(ManyAccounts, TheLimitWarningIsTheFirstLine) {
  constexpr int kAccounts = 30;
  write_files(kAccounts);
  // One account's password protected with a key file that others may read: refused at load.
  dir_.write("machine-id", "machine0123456789abcdef\n");
  const ProtectionKeySource keys{dir_ / "keys", dir_ / "machine-id"};
  const Expected<std::string, std::string> stored = protect_password("pw", keys);
  ASSERT_TRUE(stored) << stored.error();
  const std::filesystem::path key = keys.secret_dir / "password.key";
  ASSERT_EQ(::chmod(key.c_str(), 0640), 0);
  Json doc = *parse_json(dir_.read("accounts.json"));
  doc["accounts"][0]["password"] = *stored;
  dir_.write("accounts.json", dump_json(doc));

  const auto two_lines = [](std::string_view printed) {
    return std::count(printed.begin(), printed.end(), '\n') >= 2;
  };
  const test::ChildRun run =
      test::run_child({OMRA_ACCOUNTS_CHILD, dir_.path().string(), "200", "200"},
                      std::chrono::seconds(60), two_lines);
  std::istringstream lines(run.printed);
  std::string first, second;
  ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second)) << run.printed;
  EXPECT_THAT(first, EndsWith("] ⚠ Giới hạn tệp mở của hệ thống là 200, dưới mức 304 mà 30 tài "
                              "khoản có thể cần: chỉ đủ cho 17 tài khoản chạy cùng lúc."));
  EXPECT_THAT(second, HasSubstr("] ✖ Không dùng tệp khoá mật khẩu " + key.string()));
}

}  // namespace
}  // namespace omra
