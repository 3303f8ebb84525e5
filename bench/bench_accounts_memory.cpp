// What each logged-in account whose worker runs costs the client: resident and proportional
// memory beyond its player document, descriptors and threads. The fake game server runs in a
// process of its own and each size in a fresh process of this program, so nothing but the
// client is counted and no run inherits the heap of another. Beside them, their floor: what
// two threads that do nothing cost (each account has two, its worker and its keep-alive).
// Goals at 1,000 accounts: at most 96 KiB, 4 descriptors and 2 threads per account. Reported
// as counters; the time figure means nothing here.
//
//   bench_accounts_memory [benchmark flags]   the benchmark (starts the processes below)
//   bench_accounts_memory --client <origin> <accounts>
//                                             one measurement, printed as one JSON line
//   bench_accounts_memory --floor <accounts>  the floor, the same way

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/records/account.h"
#include "app/records/log.h"
#include "app/worker.h"
#include "client/endpoints.h"
#include "data/json.h"
#include "data/json_reader.h"
#include "data/open_file_limit.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/quiet_cfg.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

// A member of /proc/self/status or smaps_rollup ("VmRSS:", "Pss:", "Threads:"), in its unit.
std::int64_t proc_field(const char* file, const std::string& name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0) return std::stoll(line.substr(name.size()));
  return 0;
}

struct Usage {
  std::int64_t rss_kib = 0;
  std::int64_t pss_kib = 0;
  std::int64_t threads = 0;
  std::int64_t descriptors = 0;
};

Usage usage_now() {
  Usage u;
  u.rss_kib = proc_field("/proc/self/status", "VmRSS:");
  u.pss_kib = proc_field("/proc/self/smaps_rollup", "Pss:");
  u.threads = proc_field("/proc/self/status", "Threads:");
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++u.descriptors;
  return u;
}

// The client side: `accounts` workers logged in to the server at `origin`, measured once all
// have finished a round and their keep-alive has ticked.
int measure_client(const std::string& origin, int accounts) {
  raise_open_file_limit();
  Endpoints endpoints = builtin_endpoints();
  endpoints.web_origin = origin;
  WorkerOptions options;
  options.pause = 50ms;
  options.client.keepalive_pause = 50ms;
  // The program's timings, ten times faster.
  options.client.multi_linger = 200ms;
  options.client.endpoints = std::make_shared<const Endpoints>(std::move(endpoints));
  const auto log = make_log_sink(-1);
  // Workers spend their time in the wait between rounds (120 pauses), as in a real run.
  const auto loop_min = std::make_shared<RoundInterval>(1);
  const RoundPlan plan{};

  // What the player documents alone cost, one parsed copy per account, in heap bytes.
  const std::size_t before_docs = mallinfo2().uordblks;
  std::vector<JsonPtr> docs;
  for (int i = 0; i < accounts; ++i)
    docs.push_back(std::make_shared<const Json>(test::FakeGameServer::default_player()));
  const auto doc_kib = static_cast<std::int64_t>(mallinfo2().uordblks - before_docs) / 1024;
  docs.clear();
  malloc_trim(0);

  const Usage before = usage_now();
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::shared_ptr<Account>> started;
  for (int i = 0; i < accounts; ++i) {
    started.push_back(make_account("mem" + std::to_string(i), "pw", "s1", test::quiet_cfg()));
    start_auto(log, loop_min, started.back(), plan, options);
  }
  for (const auto& a : started)
    while (a->round_counter.load() == 0 || !account_player(*a)) std::this_thread::sleep_for(5ms);
  const std::chrono::duration<double> to_first_rounds = std::chrono::steady_clock::now() - start;
  std::this_thread::sleep_for(options.client.keepalive_pause * options.client.keepalive_pauses +
                              500ms);
  const Usage after = usage_now();
  const auto per = [&](std::int64_t v) { return static_cast<double>(v) / accounts; };
  const Json figures{
      {"rss_per_account_KiB", per(after.rss_kib - before.rss_kib - doc_kib)},
      {"pss_per_account_KiB", per(after.pss_kib - before.pss_kib - doc_kib)},
      {"player_doc_KiB", per(doc_kib)},
      {"descriptors_per_account", per(after.descriptors - before.descriptors)},
      {"threads_per_account", per(after.threads - before.threads)},
      {"seconds_to_first_rounds", to_first_rounds.count()},
  };
  std::printf("%s\n", dump_json(figures).c_str());
  std::fflush(stdout);
  // Workers and keep-alive threads still hold their accounts: leave without destructors.
  std::_Exit(0);
}

// The floor: what two threads per account cost that do nothing at all.
int measure_floor(int accounts) {
  const Usage before = usage_now();
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
  std::vector<std::thread> idle;
  for (int i = 0; i < 2 * accounts; ++i)
    idle.emplace_back([&] {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return go; });
    });
  std::this_thread::sleep_for(200ms);
  const Usage after = usage_now();
  const auto per = [&](std::int64_t v) { return static_cast<double>(v) / accounts; };
  const Json figures{
      {"rss_per_account_KiB", per(after.rss_kib - before.rss_kib)},
      {"pss_per_account_KiB", per(after.pss_kib - before.pss_kib)},
      {"descriptors_per_account", per(after.descriptors - before.descriptors)},
      {"threads_per_account", per(after.threads - before.threads)},
  };
  std::printf("%s\n", dump_json(figures).c_str());
  std::fflush(stdout);
  {
    std::lock_guard lock(m);
    go = true;
  }
  cv.notify_all();
  for (auto& t : idle) t.join();
  return 0;
}

std::string self_path() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The standalone fake game server, started on a free port; stopped when this goes.
class ServerProcess {
 public:
  ServerProcess() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = test::spawn_child({OMRA_FAKE_GAME_SERVER, "0"}, fds[1]);
    ::close(fds[1]);
    std::string printed;
    char buf[256];
    while (printed.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) break;
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      printed.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    const std::string prefix = "listening on ";
    if (printed.rfind(prefix, 0) == 0)
      origin_ = printed.substr(prefix.size(), printed.find('\n') - prefix.size());
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    test::wait_child(pid_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& origin() const { return origin_; }

 private:
  pid_t pid_ = -1;
  std::string origin_;
};

// Runs one measurement in a fresh process of this program and reports its figures.
void report_child(benchmark::State& state, const std::vector<std::string>& args) {
  const test::ChildRun run = test::run_child(args, 600s);
  const auto figures = parse_json(run.printed);
  if (!run.finished || !figures || !figures->is_object()) {
    state.SkipWithError(("no figures from the measuring process: " + run.printed).c_str());
    return;
  }
  state.counters["accounts"] = static_cast<double>(state.range(0));
  for (const auto& [name, value] : figures->items())
    state.counters[name] = value.is_number() ? value.get<double>() : 0.0;
}

void BM_AccountsMemory(benchmark::State& state) {
  for (auto _ : state) {
    const ServerProcess server;
    if (server.origin().empty()) {
      state.SkipWithError("the fake game server did not start");
      return;
    }
    report_child(state, {self_path(), "--client", server.origin(), std::to_string(state.range(0))});
  }
}
BENCHMARK(BM_AccountsMemory)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FloorTwoIdleThreads(benchmark::State& state) {
  for (auto _ : state)
    report_child(state, {self_path(), "--floor", std::to_string(state.range(0))});
}
BENCHMARK(BM_FloorTwoIdleThreads)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace omra

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--client") == 0)
    return omra::measure_client(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "--floor") == 0)
    return omra::measure_floor(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
