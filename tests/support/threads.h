#pragma once
// This process's threads as /proc tells of them: how often each has been switched out, and
// whether all but the caller are asleep, so a test can act while a thread waits. Header-only,
// for the tests of every layer.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace omra::test {
namespace detail {

template <class F>
inline void for_each_thread(F&& f) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    f(static_cast<pid_t>(std::stol(it->path().filename().string())), it->path());
}

}  // namespace detail

// Voluntary and involuntary context switches of each live thread so far, by thread id.
inline std::map<pid_t, long long> context_switches_by_thread() {
  std::map<pid_t, long long> out;
  detail::for_each_thread([&](pid_t tid, const std::filesystem::path& dir) {
    std::ifstream in(dir / "status");
    long long n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:"))
        n += std::stoll(line.substr(line.find(':') + 1));
    out[tid] = n;
  });
  return out;
}

// Every thread of this process but the calling one is asleep (state S), as a thread is once it
// waits on a lock, a condition or a socket.
inline bool other_threads_asleep() {
  const pid_t self = gettid();
  bool asleep = true;
  detail::for_each_thread([&](pid_t tid, const std::filesystem::path& dir) {
    if (tid == self) return;
    std::ifstream in(dir / "stat");
    std::string text;
    std::getline(in, text);
    // The state follows the command name, which may hold blanks, in its parentheses.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'S')
      asleep = false;
  });
  return asleep;
}

}  // namespace omra::test
