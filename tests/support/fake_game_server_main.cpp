// fake-game-server <port> [scenario.json] [requests.log]
// Serves the game's web API on 127.0.0.1:<port> (0 picks a free port) until SIGINT or SIGTERM.
// Prints "listening on http://127.0.0.1:<port>" once ready; each request is appended to the log
// file as one JSON line. At each SIGUSR1 it prints "requests <n> connections <m>", the requests
// received and connections accepted so far, so a benchmark counts them from outside.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include "data/json_reader.h"
#include "data/open_file_limit.h"
#include "tests/support/fake_game_server.h"

int main(int argc, char** argv) {
  using namespace omra;
  using namespace omra::test;
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s <port> [scenario.json] [requests.log]\n", argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  std::optional<Json> scenario;
  if (argc >= 3 && argv[2][0] != '\0') {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parse_json(text.str());
    if (!in || !parsed) {
      const std::string error = parsed ? std::string() : parsed.error().message;
      std::fprintf(stderr, "cannot read scenario %s %s\n", argv[2], error.c_str());
      return 2;
    }
    scenario = std::move(*parsed);
  }
  // Taken by sigwait below only: the server's threads, made from here on, have them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int sig : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&signals, sig);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Benchmarks of thousands of accounts hold a connection or two each.
  raise_open_file_limit();

  // Nothing reads the log in memory here; the file has it.
  FakeServerOptions options;
  options.keep_log = false;
  FakeGameServer server(options, port);
  if (scenario) {
    std::string error;
    if (!load_scenario(server, *scenario, &error)) {
      std::fprintf(stderr, "bad scenario: %s\n", error.c_str());
      return 2;
    }
  }
  std::mutex log_mutex;
  std::ofstream log;
  if (argc >= 4) {
    log.open(argv[3], std::ios::app);
    if (!log) {
      std::fprintf(stderr, "cannot open request log %s\n", argv[3]);
      return 2;
    }
    server.on_request([&](const RecordedRequest& r) {
      std::lock_guard lock(log_mutex);
      log << dump_json(request_to_json(r)) << '\n' << std::flush;
    });
  }
  std::cout << "listening on " << server.origin() << std::endl;
  for (int sig = 0; sig != SIGINT && sig != SIGTERM;) {
    if (sigwait(&signals, &sig) != 0) continue;
    if (sig == SIGUSR1)
      std::cout << "requests " << server.requests_received() << " connections "
                << server.connections() << std::endl;
  }
  server.on_request(nullptr);
  return 0;
}
