// CPU per request of the program with 1, 1,000 and 5,000 accounts, beside a bare libcurl replay
// of the same requests over one kept-alive connection, and what 1,000 idle accounts cost. Every
// figure is taken from outside the code under test: the standalone fake game server runs in a
// process of its own and counts the requests; the program (its start-up and workers with the
// full round plan, no window) runs in another and its CPU is read from /proc; each replay in a
// process of its own too. Windows of the program and batches of the replays alternate in one
// run, so all meet the same load of the machine.
//
// The program's timings are its own: a round interval of 1 minute (0 with one account, so its
// rounds follow each other), the keep-alive every 30 s. Accounts are started spread over one
// interval, so any window sees the same load. Two floors: the replay sends back to back (the
// floor the goals name), and the same replay at the program's own pace, its requests in bursts
// of one account-round's as often as the program's account-rounds come, for what a request
// costs on this machine when it comes after a pause.
// Goals: CPU per request / replay at most 2 at 1,000 accounts and 2.5 at 5,000; CPU per
// account-round at 5,000 at most 1.2 x the figure at 1,000; idle, at most 0.2 context switches
// per account per second and 0.01 of a core at 1,000 accounts, beside the floor of a bare
// libcurl program that sends the keep-alives of 1,000 accounts on new connections. Reported as
// counters; the time figure means nothing here.
//
//   bench_request_cpu [benchmark flags]           the benchmarks (start the processes below)
//   bench_request_cpu --program <dir> <spread ms> the program on the files of <dir>; prints
//                                                 "ready <k>" once its k accounts are in their
//                                                 rounds, then "rounds <n>" at each SIGUSR1
//   bench_request_cpu --replay <origin> <log> <n> <burst> <gap us> [fresh]
//                                                 the replay of the requests of <log>; prints
//                                                 "ready <requests>", then at each SIGUSR1
//                                                 sends <n> in bursts of <burst> with <gap us>
//                                                 between (0: back to back), each on a new
//                                                 connection with "fresh", and prints
//                                                 "replayed <n>"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_children.h"
#include "bench/replay.h"
#include "client/endpoints.h"
#include "data/process_start.h"

namespace omra::bench {
namespace {

using namespace std::chrono_literals;

// Requests sent per batch of the replay: about half a second of CPU, enough for the clock's
// ticks.
constexpr int kReplayBatch = 10000;
constexpr int kWindows = 3;

// The signal the children answer is taken by sigwait on their main thread only: every other
// thread is made with it blocked.
sigset_t answer_signal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  return set;
}

int run_program(const char* dir, long spread_ms) {
  const sigset_t set = answer_signal();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  const ProgramUnderTest program(dir, std::chrono::milliseconds(spread_ms));
  // Looked at ten times a second until then, never after: the idle figures count wake-ups.
  program.tell("ready " + std::to_string(program.wait_in_rounds(100ms)));
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    program.tell("rounds " + std::to_string(program.rounds()));
  }
}

struct Pace {
  long count = 0;
  long burst = 1;
  std::chrono::microseconds gap{0};
  bool fresh = false;
};

int run_replay(const char* origin, const char* log, const Pace& pace) {
  const sigset_t set = answer_signal();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The logins are the program's first requests only, and it makes none in the windows.
  const Endpoints endpoints = builtin_endpoints();
  std::vector<test::RecordedRequest> requests;
  for (test::RecordedRequest& r : read_request_log(log))
    if (r.path != endpoints.path("portal_login") && r.path != endpoints.path("ticket_exchange"))
      requests.push_back(std::move(r));
  Replay replay(origin, "", std::move(requests), pace.fresh);
  std::printf("ready %zu\n", replay.size());
  std::fflush(stdout);
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    auto next = std::chrono::steady_clock::now();
    for (long sent = 0; sent < pace.count; sent += pace.burst) {
      replay.send(static_cast<std::size_t>(std::min(pace.burst, pace.count - sent)));
      if (pace.gap.count() == 0) continue;
      next += pace.gap;
      std::this_thread::sleep_until(next);
    }
    std::printf("replayed %ld\n", pace.count);
    std::fflush(stdout);
  }
}

}  // namespace

std::filesystem::path recorded_requests_path() {
  return std::filesystem::temp_directory_path() /
         ("omra-bench-requests-" + std::to_string(getpid()));
}

namespace {

// Waits for the program's "ready <accounts in their rounds>"; false (and the benchmark skipped)
// unless every account got there.
bool program_ready(benchmark::State& state, Child& program, int accounts,
                   std::chrono::seconds limit) {
  const auto line = program.next_line(limit);
  const std::string all = "ready " + std::to_string(accounts);
  if (line == all) return true;
  state.SkipWithError(
      ("not every account got into its rounds: " + line.value_or("(nothing)")).c_str());
  return false;
}

// The requests of one account's rounds, as the server logged them: what the replay sends.
const std::filesystem::path& recorded_requests() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path log = recorded_requests_path();
    ServerProcess server(log.string());
    const ProgramFiles files(server.origin(), 1, 0);
    Child program({self_path(), "--program", files.dir().string(), "0"});
    if (program.next_line(120s) == std::optional<std::string>("ready 1"))
      std::this_thread::sleep_for(3s);
    return log;
  }();
  return file;
}

std::uint64_t rounds_of(Child& program) {
  const auto line = program.ask(SIGUSR1, "rounds ");
  return line ? std::stoull(line->substr(7)) : 0;
}

// A replay process on the recorded requests, ready to send.
std::unique_ptr<Child> start_replay(const ServerProcess& server, const Pace& pace) {
  std::vector<std::string> args{self_path(),
                                "--replay",
                                server.origin(),
                                recorded_requests().string(),
                                std::to_string(pace.count),
                                std::to_string(pace.burst),
                                std::to_string(pace.gap.count())};
  if (pace.fresh) args.emplace_back("fresh");
  auto replay = std::make_unique<Child>(args);
  const auto ready = replay->next_line(60s);
  if (!ready || ready->rfind("ready ", 0) != 0 || *ready == "ready 0") return nullptr;
  return replay;
}

// CPU of a batch of the replay, per request sent.
std::optional<double> replay_batch(Child& replay, long count) {
  const double c0 = cpu_seconds(replay.pid());
  if (!replay.ask(SIGUSR1, "replayed ", 900s)) return std::nullopt;
  return (cpu_seconds(replay.pid()) - c0) / static_cast<double>(count);
}

struct Sums {
  double cpu = 0;
  std::int64_t requests = 0;
  std::uint64_t rounds = 0;
  double back_to_back = 0;
  double paced = 0;
  double ratio_min = 1e9;
  double ratio_max = 0;
};

void BM_RequestCpu(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const bool one = accounts == 1;
  const auto window = one ? 10s : 20s;
  for (auto _ : state) {
    ServerProcess server;
    if (server.origin().empty()) {
      state.SkipWithError("the fake game server did not start");
      return;
    }
    const auto back_to_back = start_replay(server, {kReplayBatch, 1, 0us, false});
    if (!back_to_back) {
      state.SkipWithError("the replay did not start");
      return;
    }
    const auto interval = one ? 0s : 60s;
    const ProgramFiles files(server.origin(), accounts, one ? 0 : 1);
    Child program({self_path(), "--program", files.dir().string(),
                   std::to_string(std::chrono::milliseconds(interval).count())});
    if (!program_ready(state, program, accounts, interval + 600s)) return;
    // Past the first rounds, whose logins and overviews the later ones do not repeat.
    std::this_thread::sleep_for(one ? 3s : 15s);
    Sums sums;
    std::unique_ptr<Child> paced;
    long paced_count = 0;
    for (int w = 0; w < kWindows; ++w) {
      const double c0 = cpu_seconds(program.pid());
      const std::int64_t r0 = server.requests();
      const std::uint64_t n0 = rounds_of(program);
      std::this_thread::sleep_for(window);
      const double c1 = cpu_seconds(program.pid());
      const std::int64_t r1 = server.requests();
      const std::uint64_t n1 = rounds_of(program);
      if (r1 <= r0 || n1 <= n0) {
        state.SkipWithError("no requests counted in a window");
        return;
      }
      sums.cpu += c1 - c0;
      sums.requests += r1 - r0;
      sums.rounds += n1 - n0;
      const double per_request = (c1 - c0) / static_cast<double>(r1 - r0);
      if (!paced) {
        // The program's pace of the first window: its account-rounds' requests in a burst,
        // as often as its account-rounds come; as many as one window holds.
        const long burst = std::max<long>(1, (r1 - r0) / static_cast<long>(n1 - n0));
        const double seconds = std::chrono::duration<double>(window).count();
        const auto gap = std::chrono::microseconds(
            static_cast<long>(seconds * 1e6 / static_cast<double>(n1 - n0)));
        paced_count = r1 - r0;
        paced = start_replay(server, {paced_count, burst, gap, false});
        if (!paced) {
          state.SkipWithError("the paced replay did not start");
          return;
        }
      }
      const auto fast = replay_batch(*back_to_back, kReplayBatch);
      const auto slow = replay_batch(*paced, paced_count);
      if (!fast || !slow) {
        state.SkipWithError("a replay did not answer");
        return;
      }
      sums.back_to_back += *fast / kWindows;
      sums.paced += *slow / kWindows;
      sums.ratio_min = std::min(sums.ratio_min, per_request / *fast);
      sums.ratio_max = std::max(sums.ratio_max, per_request / *fast);
    }
    const double per_request = sums.cpu / static_cast<double>(sums.requests);
    state.counters["accounts"] = accounts;
    state.counters["cpu_us_per_request"] = per_request * 1e6;
    state.counters["replay_cpu_us_per_request"] = sums.back_to_back * 1e6;
    state.counters["cpu_over_replay"] = per_request / sums.back_to_back;
    state.counters["cpu_over_replay_min"] = sums.ratio_min;
    state.counters["cpu_over_replay_max"] = sums.ratio_max;
    state.counters["paced_replay_cpu_us_per_request"] = sums.paced * 1e6;
    state.counters["cpu_over_paced_replay"] = per_request / sums.paced;
    state.counters["cpu_ms_per_account_round"] = sums.cpu / static_cast<double>(sums.rounds) * 1e3;
    state.counters["requests_per_account_round"] =
        static_cast<double>(sums.requests) / static_cast<double>(sums.rounds);
    state.counters["requests_per_second"] =
        static_cast<double>(sums.requests) /
        (kWindows * std::chrono::duration<double>(window).count());
  }
}
BENCHMARK(BM_RequestCpu)->Arg(1)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

// Logged-in accounts between their rounds: only the keep-alive's request every 30 s is due, so
// the window of 60 s holds two of each account's. Its floor: a bare libcurl program that sends
// as many keep-alives in the same time, each on a new connection as the program's are.
void BM_IdleAccounts(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerProcess server;
    if (server.origin().empty()) {
      state.SkipWithError("the fake game server did not start");
      return;
    }
    // The longest round interval the window offers: no account begins a second round here.
    const ProgramFiles files(server.origin(), accounts, 120);
    Child program({self_path(), "--program", files.dir().string(), "0"});
    if (!program_ready(state, program, accounts, 600s)) return;
    // Past the first rounds and the overview refreshes.
    std::this_thread::sleep_for(15s);
    const auto window = 60s;
    const double seconds = std::chrono::duration<double>(window).count();
    const double c0 = cpu_seconds(program.pid());
    const std::int64_t s0 = context_switches(program.pid());
    const std::int64_t r0 = server.requests();
    std::this_thread::sleep_for(window);
    const double c1 = cpu_seconds(program.pid());
    const std::int64_t s1 = context_switches(program.pid());
    const std::int64_t r1 = server.requests();
    // The floor, after the window: the same number of requests at the same pace.
    const long sent = static_cast<long>(r1 - r0);
    const auto gap =
        std::chrono::microseconds(static_cast<long>(seconds * 1e6 / std::max(1L, sent)));
    const auto keep_alives = start_replay(server, {sent, 1, gap, true});
    const auto floor = keep_alives ? replay_batch(*keep_alives, sent) : std::nullopt;
    if (!floor) {
      state.SkipWithError("the keep-alive replay did not run");
      return;
    }
    state.counters["accounts"] = accounts;
    state.counters["cores"] = (c1 - c0) / seconds;
    state.counters["floor_cores"] = *floor * static_cast<double>(sent) / seconds;
    state.counters["cpu_us_per_request"] = (c1 - c0) / static_cast<double>(sent) * 1e6;
    state.counters["floor_cpu_us_per_request"] = *floor * 1e6;
    state.counters["switches_per_account_second"] =
        static_cast<double>(s1 - s0) / accounts / seconds;
    state.counters["requests_per_account_second"] = static_cast<double>(sent) / accounts / seconds;
    state.counters["descriptors_per_account"] =
        static_cast<double>(descriptors_of(program.pid())) / accounts;
  }
}
BENCHMARK(BM_IdleAccounts)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace omra::bench

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--program") == 0) {
    // As the program starts.
    omra::start_process(argv);
    return omra::bench::run_program(argv[2], std::atol(argv[3]));
  }
  if ((argc == 7 || argc == 8) && std::strcmp(argv[1], "--replay") == 0)
    return omra::bench::run_replay(argv[2], argv[3],
                                   {std::atol(argv[4]), std::max(1L, std::atol(argv[5])),
                                    std::chrono::microseconds(std::atol(argv[6])),
                                    argc == 8 && std::strcmp(argv[7], "fresh") == 0});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove(omra::bench::recorded_requests_path(), ec);
  return 0;
}
