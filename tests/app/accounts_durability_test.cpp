// accounts.json survives a saving process killed at any moment, and a save that runs out of
// space leaves the old file whole. Real child processes (see save_loop_main.cpp).

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "app/accounts_file.h"
#include "app/log.h"
#include "app/settings_defaults.h"
#include "temp_dir.h"

extern char** environ;

namespace omra {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

pid_t spawn_child(const std::vector<std::string>& args, int stdout_fd = -1) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int wait_child(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class AccountsDurability : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child finds its key where temp_dir.h puts it.
    (void)dir.keys();
  }
  AccountsStore store() const {
    return AccountsStore{dir / "accounts.json", dir / "dodere_cfg.json", dir.keys()};
  }
  testing::TempDir dir;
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

}  // namespace
}  // namespace omra
