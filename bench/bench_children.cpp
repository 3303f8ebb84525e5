/*
 * Reads a process's figures from /proc and runs the processes the many-accounts benchmarks talk
 * to. Child spawns a program with its standard output on a pipe and hands its output out line by
 * line. ServerProcess builds on Child: it writes a scenario file, starts the fake game server and
 * takes the origin from its first printed line. ProgramFiles writes a temporary folder of
 * endpoints and accounts, which ProgramUnderTest starts from inside the child process.
 * ProgramUnderTest keeps a copy of the original standard output for tell() before pointing
 * standard output at /dev/null.
 */
#include "bench/bench_children.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/startup.h"
#include "app/worker.h"
#include "data/json.h"
#include "data/open_file_limit.h"
#include "records/account.h"
#include "records/accounts_file.h"
#include "records/log.h"
#include "tests/support/child_process.h"

namespace omra::bench {
namespace {

constexpr rlim_t kWideOpenFileLimit = 65536;

// A pid of 0 maps to "self": proc_path(0, "fd") is "/proc/self/fd", and proc_path(42, "status") is
// "/proc/42/status".
std::string proc_path(pid_t pid, const std::string& rest) {
  return "/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/" + rest;
}

}  // namespace

// Takes the first line that starts with `name`; stoll skips the blanks after it and stops at the
// unit, so "VmRSS:   1234 kB" gives 1234. A file that cannot be opened yields no lines and so
// gives 0.
std::int64_t proc_field(pid_t pid, const char* file, const std::string& name) {
  std::ifstream in(proc_path(pid, file));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0) return std::stoll(line.substr(name.size()));
  return 0;
}

// An error opening or advancing the directory ends the count, so an unreadable directory counts 0.
// For pid 0 the iterator's own open descriptor is listed too; it appears in every reading, so
// differences between readings cancel it.
std::int64_t descriptors_of(pid_t pid) {
  std::int64_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(proc_path(pid, "fd"), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

Usage usage_of(pid_t pid) {
  Usage u;
  u.rss_kib = proc_field(pid, "status", "VmRSS:");
  u.pss_kib = proc_field(pid, "smaps_rollup", "Pss:");
  u.threads = proc_field(pid, "status", "Threads:");
  u.descriptors = descriptors_of(pid);
  return u;
}

double cpu_seconds(pid_t pid) {
  std::ifstream in(proc_path(pid, "stat"));
  std::string text;
  std::getline(in, text);
  // The fields after the command name, which may hold blanks, in its parentheses.
  const std::size_t close = text.rfind(')');
  // A stat line with no ')' (unreadable, or the process is gone) counts as no time.
  if (close == std::string::npos) return 0;
  // The +2 skips ") ", so the first field read is the state, which is field 3. The loop then stops
  // after field 15. For example, utime 250 and stime 50 at 100 ticks per second give 3.0 seconds.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  // utime and stime are the 14th and 15th fields; the state is the 3rd.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Each entry under task is one thread. find(':') + 1 leaves the number with its leading blanks,
// which stoll skips.
std::int64_t context_switches(pid_t pid) {
  std::int64_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(proc_path(pid, "task"), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string status = it->path().string() + "/status";
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        n += std::stoll(line.substr(line.find(':') + 1));
    }
  }
  return n;
}

// If pipe2 fails, pid_ and out_ stay -1, so started() is false and next_line returns nothing at
// once. This process's write end is closed after the spawn, so only the child's copies can keep
// the pipe open.
Child::Child(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = test::spawn_child(args, fds[1]);
  ::close(fds[1]);
  out_ = fds[0];
}

// A pid of 0 or below means nothing was spawned, so there is nothing to kill or wait for.
Child::~Child() {
  if (out_ >= 0) ::close(out_);
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  test::wait_child(pid_);
}

// Lines already buffered come out first, one per call. Bytes after the last newline stay in
// pending_ until their newline arrives. End of file or a read error gives nothing, even when part
// of a line is buffered.
std::optional<std::string> Child::next_line(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || out_ < 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll loops back; the deadline check above then ends the wait
    // once the time is spent.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

// Lines that do not start with `prefix` are dropped. Each next_line call gets only the time left,
// so the whole wait stays within `limit`.
std::optional<std::string> Child::ask(int signal, const std::string& prefix,
                                      std::chrono::milliseconds limit) {
  if (pid_ <= 0) return std::nullopt;
  ::kill(pid_, signal);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    std::optional<std::string> line = next_line(left);
    if (!line) return std::nullopt;
    if (line->rfind(prefix, 0) == 0) return line;
  }
}

// The scenario file of the server: an overview as the game sends it, twelve generals and the
// levels of the buildings.
std::filesystem::path write_scenario() {
  // The generals get gi 0 to 11 and cap 10 to 21, with gioi alternating 0 and 1. Building keys "9"
  // to "30" get b % 12 + 1, so "9" gives 10, "12" gives 1 and "30" gives 7.
  Json generals = Json::array();
  for (int g = 0; g < 12; ++g)
    generals.push_back({{"gi", g},
                        {"ten", "Tướng " + std::to_string(g)},
                        {"cap", 10 + g},
                        {"icon", 100 + g},
                        {"gioi", g % 2}});
  Json levels = Json::object();
  for (int b = 9; b < 31; ++b) levels[std::to_string(b)] = b % 12 + 1;
  const Json meta{{"tuong", generals}, {"nhaCap", levels}, {"nhaDang", Json::array({13, 21})}};
  const Json scenario{
      {"replies", {{"overview_state", {{"json", {{"ok", true}, {"result", {{"meta", meta}}}}}}}}}};
  // The pid keeps the names of concurrent processes apart. rand is never seeded here, so it starts
  // from the same value in every process.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("omra-bench-scenario-" + std::to_string(getpid()) +
                                                "-" + std::to_string(std::rand()) + ".json");
  std::ofstream(file) << dump_json(scenario);
  return file;
}

ServerProcess::ServerProcess(const std::string& request_log)
    : scenario_(write_scenario()),
      child_(request_log.empty()
                 ? std::vector<std::string>{OMRA_FAKE_GAME_SERVER, "0", scenario_.string()}
                 : std::vector<std::string>{OMRA_FAKE_GAME_SERVER, "0", scenario_.string(),
                                            request_log}) {
  // origin_ stays empty when no line arrives within 10 seconds or the first line lacks the prefix.
  // Callers test origin().empty() for this case.
  const std::string prefix = "listening on ";
  if (const auto line = child_.next_line(std::chrono::seconds(10));
      line && line->rfind(prefix, 0) == 0)
    origin_ = line->substr(prefix.size());
}

ServerProcess::~ServerProcess() {
  std::error_code ec;
  std::filesystem::remove(scenario_, ec);
}

std::int64_t ServerProcess::requests() {
  // substr(9) skips "requests ", the length of the prefix. -1 means no answer came within ask's
  // default 30 seconds.
  const auto line = child_.ask(SIGUSR1, "requests ");
  return line ? std::stoll(line->substr(9)) : -1;
}

std::string self_path() {
  std::error_code ec;
  // Gives an empty path when the link cannot be read.
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

ProgramFiles::ProgramFiles(const std::string& origin, int accounts, int loop_min) {
  char pattern[] = "/tmp/omra-bench-XXXXXX";
  // If mkdtemp fails, dir_ stays empty, no file is written and the destructor removes nothing.
  if (::mkdtemp(pattern) == nullptr) return;
  dir_ = pattern;
  std::ofstream(dir_ / "endpoints.json") << dump_json(Json{{"web_origin", origin}});
  Json list = Json::array();
  for (int i = 0; i < accounts; ++i)
    list.push_back({{"user", "acc" + std::to_string(i)}, {"password", "pw"}, {"server", "s1"}});
  // For loop_min 5 the file reads
  // {"accounts":[{"user":"acc0","password":"pw","server":"s1"},…],"cfg":{"loop_min":5}}.
  std::ofstream(dir_ / "accounts.json")
      << dump_json(Json{{"accounts", list}, {"cfg", {{"loop_min", loop_min}}}});
}

ProgramFiles::~ProgramFiles() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void use_endpoints_of(const std::filesystem::path& dir) {
  ::setenv("OMRA_ENDPOINTS", (dir / "endpoints.json").c_str(), 1);
}

ProgramUnderTest::ProgramUnderTest(const std::filesystem::path& dir,
                                   std::chrono::milliseconds spread) {
  // Thousands of accounts are measured, not the limit of this machine: above its hard limit
  // when this process may, as a user who runs them would set it.
  rlimit wide{kWideOpenFileLimit, kWideOpenFileLimit};
  // Raising the hard limit to 65536 fails without privilege when the current hard limit is lower;
  // raise_open_file_limit is the fallback then.
  if (::setrlimit(RLIMIT_NOFILE, &wide) != 0) raise_open_file_limit();
  use_endpoints_of(dir);
  // The copy is taken before descriptor 1 becomes /dev/null; it is numbered 3 or above and closed
  // on exec. This is how tell() still reaches the parent while log lines are thrown away.
  told_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(null, STDOUT_FILENO);
  ::close(null);
  const AccountsStore store{dir / "accounts.json", dir / "dodere_cfg.json",
                            ProtectionKeySource{dir / "keys", dir / "machine-id"}};
  app_ = build_app_state(store);
  const auto start = std::chrono::steady_clock::now();
  const std::size_t n = app_->accounts.size();
  // Account i waits until start + spread × i / n, with the multiplication done first. With a
  // spread of 500 ms and 1000 accounts, account 10 starts 5 ms after the first; a spread of 0
  // starts every account at once.
  for (std::size_t i = 0; i < n; ++i) {
    std::this_thread::sleep_until(start + spread * static_cast<std::int64_t>(i) /
                                              static_cast<std::int64_t>(n));
    start_auto(app_->log, app_->loop_min, app_->accounts[i], app_->round_plan);
  }
}

// Short writes are not retried. The (void)! form silences the unused-result warning that a plain
// (void) cast does not.
void ProgramUnderTest::tell(const std::string& line) const {
  const std::string text = line + "\n";
  (void)!::write(told_, text.data(), text.size());
}

// An account counts only once its round counter is positive and account_player yields a document.
std::size_t ProgramUnderTest::in_rounds() const {
  std::size_t n = 0;
  for (const auto& a : app_->accounts)
    if (a->round_counter.load() > 0 && account_player(*a)) ++n;
  return n;
}

// The minute is measured from the last time `in` grew, not from the start, so steady progress
// keeps the wait going. The loop returns as soon as every account is in its rounds.
std::size_t ProgramUnderTest::wait_in_rounds(std::chrono::milliseconds step,
                                             const std::function<void()>& each_step) const {
  std::size_t in = 0;
  for (auto last = std::chrono::steady_clock::now();
       in < accounts() && std::chrono::steady_clock::now() - last < std::chrono::minutes(1);) {
    std::this_thread::sleep_for(step);
    if (each_step) each_step();
    if (const std::size_t now = in_rounds(); now > in) {
      in = now;
      last = std::chrono::steady_clock::now();
    }
  }
  return in;
}

// The sum of every account's round counter, each read atomically.
std::uint64_t ProgramUnderTest::rounds() const {
  std::uint64_t n = 0;
  for (const auto& a : app_->accounts) n += a->round_counter.load();
  return n;
}

}  // namespace omra::bench
