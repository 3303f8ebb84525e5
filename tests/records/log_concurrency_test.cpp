// Many threads logging at once: every line is printed whole, once, in the order the store keeps,
// and the store keeps the newest 600.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "records/log.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

TEST(LogConcurrency, ConcurrentWritersNeverInterleave) {
  const int fd = test::private_file();
  // Appending writes keep each line's bytes together in the file.
  ::fcntl(fd, F_SETFL, O_APPEND);
  auto sink = make_log_sink(fd);
  constexpr int kThreads = 6;
  constexpr int kLines = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      LogFn log = make_log_fn(sink, "u" + std::to_string(t) + "@s1");
      for (int i = 0; i < kLines; ++i) log("dòng " + std::to_string(i) + std::string(40, 'x'));
    });
  }
  std::thread reader([&] {
    for (int i = 0; i < 200; ++i) EXPECT_LE(sink->snapshot().size(), kLogCapacity);
  });
  for (auto& t : threads) t.join();
  reader.join();

  const std::string printed = test::file_text(fd);
  ::close(fd);
  const std::regex shape(R"(\[\d\d:\d\d:\d\d\] \[u(\d)@s1\] dòng (\d+)x{40})");
  std::map<int, int> next;
  std::istringstream in(printed);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    // Each writer's lines come out in its own order.
    const int writer = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[writer]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
  EXPECT_EQ(sink->snapshot().size(), kLogCapacity);
  EXPECT_EQ(sink->appended(), static_cast<std::uint64_t>(kThreads * kLines));
}

// The log panel and standard output tell one story: what two threads log at once comes out in
// the same order in both.
TEST(LogConcurrency, StandardOutputAndTheStoreKeepOneOrder) {
  constexpr int kThreads = 8;
  constexpr int kLines = 70;
  static_assert(kThreads * kLines <= static_cast<int>(kLogCapacity));
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    const int fd = test::private_file();
    auto sink = make_log_sink(fd);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        for (int i = 0; i < kLines; ++i)
          log_line(sink, std::nullopt, std::to_string(t) + "." + std::to_string(i));
      });
    }
    for (auto& t : threads) t.join();

    std::vector<std::string> printed;
    std::istringstream in(test::file_text(fd));
    ::close(fd);
    for (std::string line; std::getline(in, line);) printed.push_back(line);
    std::vector<std::string> stored;
    for (const LogEntry& e : sink->snapshot()) stored.push_back(e.line);
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(kThreads * kLines));
    ASSERT_EQ(printed, stored);
  }
}

}  // namespace
}  // namespace omra
