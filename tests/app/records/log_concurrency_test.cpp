// Many threads logging at once: every line is printed whole, once, and the store keeps the
// newest 600.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/records/log.h"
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
  EXPECT_EQ(sink->appended.get(), static_cast<std::uint64_t>(kThreads * kLines));
}

}  // namespace
}  // namespace omra
