// "🌐 Mở web game": the address reaches the browser as one argument, and no shell reads it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"
#include "toolkit/browser.h"

namespace omra {
namespace {

namespace fs = std::filesystem;

// An "xdg-open" of our own first on PATH, which writes down the arguments it was given.
class FakeBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path script = dir / "xdg-open";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "out=\"$(dirname \"$0\")/args\"\n"
           "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
           "done; } > \"$out.tmp\"\n"
           "mv \"$out.tmp\" \"$out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    old_path = path != nullptr ? path : "";
    setenv("PATH", (dir.path().string() + ":" + old_path).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", old_path.c_str(), 1); }

  test::TempDir dir;
  std::string old_path;
};

TEST_F(FakeBrowser, AddressIsTheSingleArgumentAndNoShellReadsIt) {
  const std::string injected = (dir / "injected").string();
  const std::string url = "https://game.example/a b?x=1;touch " + injected + "&y=$(touch " +
                          injected + ")|`touch " + injected + "`'\"";
  ASSERT_TRUE(open_in_browser(url));
  ASSERT_TRUE(test::eventually([&] { return fs::exists(dir / "args"); }));
  EXPECT_EQ(dir.read("args"), "1\n[" + url + "]\n");
  EXPECT_FALSE(fs::exists(injected));
}

// With no browser set up, xdg-open starts and exits with a failure: its status is reported.
TEST_F(FakeBrowser, AnOpenerThatExitsWithAFailureReportsItsStatus) {
  std::ofstream(dir / "xdg-open", std::ios::trunc) << "#!/bin/sh\nexit 4\n";
  std::promise<int> reported;
  ASSERT_TRUE(
      open_in_browser("https://game.example", [&](int status) { reported.set_value(status); }));
  std::future<int> status = reported.get_future();
  ASSERT_EQ(status.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(status.get(), 4);
}

TEST(Browser, MissingProgramIsReported) {
  const char* path = std::getenv("PATH");
  const std::string old_path = path != nullptr ? path : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(open_in_browser("https://game.example"));
  setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace omra
