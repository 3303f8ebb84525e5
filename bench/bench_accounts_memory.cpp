// What each logged-in account whose worker runs costs the program: resident and proportional
// memory (its settings, session, connections, threads and player document all counted),
// descriptors and threads. The accounts are the program's own: start-up reads them from an
// accounts file, with no settings of their own, and each worker runs the full round plan (the
// Pha 2 to Pha 6 drivers and the extended tasks). The fake game server runs in a process of its
// own and each size in a fresh process of this program, so nothing but the program is counted
// and no run inherits the heap of another. Beside them, their floor: what two threads that do
// nothing cost (each account has two, its worker and its keep-alive).
// Goals at 1,000 accounts: at most 96 KiB; descriptors at most 1 per idle account and 2 per
// account during rounds, beside a constant of the process; 2 threads per account. Reported as
// counters; the time figure means nothing here.
//
//   bench_accounts_memory [benchmark flags]   the benchmark (starts the processes below)
//   bench_accounts_memory --client <origin> <accounts>
//                                             one measurement, printed as one JSON line
//   bench_accounts_memory --floor <accounts>  the floor, the same way

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_children.h"
#include "client/endpoints.h"
#include "data/game_data.h"
#include "data/json.h"
#include "data/json_reader.h"
#include "data/process_start.h"
#include "tests/support/child_process.h"

namespace omra::bench {
namespace {

using namespace std::chrono_literals;

// The program side: `accounts` accounts of an accounts file started at once, measured once all
// are in their rounds and every keep-alive has ticked once (30 s after its login). Descriptors
// are also read while the first rounds run.
int measure_client(const std::string& origin, int accounts) {
  const ProgramFiles files(origin, accounts, 5);
  // What every run has whatever its number of accounts: the game data and the endpoints.
  use_endpoints_of(files.dir());
  (void)GAME_DATA();
  (void)shared_endpoints();
  malloc_trim(0);
  const Usage before = usage_of(0);
  const auto start = std::chrono::steady_clock::now();
  const ProgramUnderTest program(files.dir(), std::chrono::milliseconds(0));
  std::int64_t busiest = 0;
  const auto sample = [&] { busiest = std::max(busiest, descriptors_of(0)); };
  const std::size_t in_rounds = program.wait_in_rounds(5ms, sample);
  const std::chrono::duration<double> to_first_rounds = std::chrono::steady_clock::now() - start;
  const auto settled = std::chrono::steady_clock::now() + 35s;
  while (std::chrono::steady_clock::now() < settled) {
    sample();
    std::this_thread::sleep_for(5ms);
  }
  const Usage after = usage_of(0);
  const auto per = [&](std::int64_t v) { return static_cast<double>(v) / accounts; };
  const Json figures{
      {"rss_per_account_KiB", per(after.rss_kib - before.rss_kib)},
      {"pss_per_account_KiB", per(after.pss_kib - before.pss_kib)},
      {"descriptors_per_account", per(after.descriptors - before.descriptors)},
      {"busiest_descriptors_per_account", per(busiest - before.descriptors)},
      {"threads_per_account", per(after.threads - before.threads)},
      {"seconds_to_first_rounds", to_first_rounds.count()},
      {"accounts_in_rounds", in_rounds},
  };
  program.tell(dump_json(figures));
  std::error_code ec;
  std::filesystem::remove_all(files.dir(), ec);
  // Workers and keep-alive threads still hold their accounts: leave without destructors.
  std::_Exit(0);
}

// The floor: what two threads per account cost that do nothing at all.
int measure_floor(int accounts) {
  const Usage before = usage_of(0);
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
  const Usage after = usage_of(0);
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
BENCHMARK(BM_AccountsMemory)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FloorTwoIdleThreads(benchmark::State& state) {
  for (auto _ : state)
    report_child(state, {self_path(), "--floor", std::to_string(state.range(0))});
}
BENCHMARK(BM_FloorTwoIdleThreads)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace omra::bench

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--client") == 0) {
    // As the program starts.
    omra::start_process(argv);
    return omra::bench::measure_client(argv[2], std::atoi(argv[3]));
  }
  if (argc == 3 && std::strcmp(argv[1], "--floor") == 0)
    return omra::bench::measure_floor(std::atoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
