// Child process of the many-accounts tests: the program's start-up and workers without the
// window, under an open-file limit of the test's choosing.
//   omra_accounts_child <dir> <soft limit> <hard limit or "keep">
// Sets the limit, points the program at <dir>/endpoints.json, builds the application record
// from <dir>/accounts.json as start-up does, starts every account's worker as the auto-start
// does, and runs until killed. The log goes to standard output.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "app/worker.h"

using namespace omra;

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::filesystem::path dir = argv[1];
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = std::strtoul(argv[2], nullptr, 10);
  if (std::string(argv[3]) != "keep") limit.rlim_max = std::strtoul(argv[3], nullptr, 10);
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
  ::setenv("OMRA_ENDPOINTS", (dir / "endpoints.json").c_str(), 1);

  const AccountsStore store{dir / "accounts.json", dir / "dodere_cfg.json",
                            ProtectionKeySource{dir / "keys", dir / "machine-id"}};
  const std::unique_ptr<AppState> app = build_app_state(store);
  for (const auto& account : app->accounts)
    start_auto(app->log, app->loop_min, account, app->round_plan);
  for (;;) ::pause();
}
