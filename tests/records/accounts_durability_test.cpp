// accounts.json survives a saving process killed at any moment, and a save that runs out of
// space leaves the old file whole; start-up never hangs on what lies in the file's place. Real
// child processes (see save_loop_main.cpp).

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "records/accounts_file.h"
#include "records/log.h"
#include "records/settings_defaults.h"
#include "tests/records/test_keys.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using test::ChildRun;
using test::run_child;
using test::spawn_child;
using test::wait_child;

class AccountsDurability : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child finds its key where keys_in puts it.
    (void)test::keys_in(dir);
  }
  AccountsStore store() const {
    return AccountsStore{dir / "accounts.json", dir / "dodere_cfg.json", test::keys_in(dir)};
  }
  test::TempDir dir;
};

TEST_F(AccountsDurability, AKilledSaveNeverLeavesABrokenFile) {
  // A first whole file, as the child writes it.
  const pid_t first = spawn_child({OMRA_SAVE_LOOP, dir.path().string(), "loop"});
  ASSERT_GT(first, 0);
  ASSERT_TRUE([&] {
    for (int i = 0; i < 2000 && !std::filesystem::exists(dir / "accounts.json"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::filesystem::exists(dir / "accounts.json");
  }());
  ::kill(first, SIGKILL);
  wait_child(first);

  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const std::string before = dir.read("accounts.json");
    const pid_t pid = spawn_child({OMRA_SAVE_LOOP, dir.path().string(), "loop"});
    ASSERT_GT(pid, 0);
    // Once the child is saving (every save protects afresh, so the bytes change), kill it at
    // a random moment of its loop.
    for (int i = 0; i < 4000 && dir.read("accounts.json") == before; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(pid, SIGKILL);
    const int status = wait_child(pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto log = make_log_sink(-1);
    const LoadedAccounts loaded = load_accounts(store(), log);
    EXPECT_TRUE(log->snapshot().empty()) << log->snapshot()[0].line;
    ASSERT_EQ(loaded.accounts.size(), 20u);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(loaded.accounts[i]->user, "user" + std::to_string(i));
      EXPECT_EQ(loaded.accounts[i]->password, "pw" + std::to_string(i));
    }
  }
}

TEST_F(AccountsDurability, ASaveOutOfSpaceKeepsTheOldFileAndSaysSo) {
  auto log = make_log_sink(-1);
  std::vector<std::shared_ptr<Account>> one = {
      make_account("cu", "pw", "s1", normalize_cfg(Json::object()))};
  ASSERT_TRUE(save_accounts_to(store(), one, 5, false, log));
  const std::string before = dir.read("accounts.json");

  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t pid =
      spawn_child({OMRA_SAVE_LOOP, dir.path().string(), "fsize", "20000"}, pipe_fds[1]);
  ::close(pipe_fds[1]);
  ASSERT_GT(pid, 0);
  std::string printed;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) printed.append(buf, n);
  ::close(pipe_fds[0]);
  const int status = wait_child(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_THAT(printed, HasSubstr("] ✖ Lưu cấu hình thất bại: "));
  EXPECT_EQ(printed.find("Đã lưu cấu hình"), std::string::npos);
  EXPECT_EQ(dir.read("accounts.json"), before);
  // The half-written temporary file is gone.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(AccountsStartUp, NeverHangsOnWhatLiesInPlaceOfTheFile) {
  const std::string prefix = "] ✖ Không đọc được accounts.json: ";
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> make;
    std::string line;
    bool kept;
  };
  const Case cases[] = {
      {"FIFO",
       [](const test::TempDir& d) { ASSERT_EQ(::mkfifo((d / "accounts.json").c_str(), 0600), 0); },
       prefix + "không phải tệp thường mà là một FIFO\n", false},
      {"link to /dev/zero",
       [](const test::TempDir& d) {
         std::filesystem::create_symlink("/dev/zero", d / "accounts.json");
       },
       prefix + "không phải tệp thường mà là một thiết bị ký tự\n", false},
      // Sparse: 300 MB that take no room on the disk.
      {"300 MB file",
       [](const test::TempDir& d) {
         d.write("accounts.json", R"({"accounts": [], "pad": ")");
         std::filesystem::resize_file(d / "accounts.json", 300'000'000);
       },
       prefix + "lớn hơn 64 MiB — đã giữ lại bản cũ tại ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    c.make(dir);
    const ChildRun run =
        run_child({OMRA_SAVE_LOOP, dir.path().string(), "load"}, std::chrono::seconds(60));
    ASSERT_TRUE(run.finished) << "still loading after the time limit";
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    // The program starts either way, with no accounts.
    EXPECT_THAT(run.printed, HasSubstr(c.line));
    EXPECT_THAT(run.printed, HasSubstr("accounts: 0\n"));
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("accounts.json.invalid-")) kept.push_back(name);
    }
    if (c.kept) {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(std::filesystem::file_size(dir / kept[0]), 300'000'000u);
      EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json"));
    } else {
      // Left where it is, as it is.
      EXPECT_TRUE(kept.empty());
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "accounts.json")));
    }
  }
}

}  // namespace
}  // namespace omra
