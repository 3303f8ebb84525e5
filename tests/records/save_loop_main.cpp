// Child process of the durability tests: saves or loads accounts.json in <dir> with the
// password protection pointed into <dir> as test_keys.h does.
//   omra_save_loop <dir> loop            saves 20 accounts again and again until killed
//   omra_save_loop <dir> fsize <bytes>   one save of 20 large accounts under a file-size limit;
//                                        prints the log line, exits 0 when saved, 3 when not
//   omra_save_loop <dir> load            loads as start-up does, prints the log lines and
//                                        "accounts: <n>", exits 0

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/accounts_file.h"
#include "records/log.h"
#include "records/settings_defaults.h"

using namespace omra;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::filesystem::path dir = argv[1];
  const std::string mode = argv[2];
  const AccountsStore store{
      dir / "accounts.json", dir / "dodere_cfg.json",
      ProtectionKeySource{dir / "config-me" / "auto-omra", dir / "machine-id-machine-a"}};
  if (mode == "load") {
    auto log = make_log_sink(1);
    const LoadedAccounts loaded = load_accounts(store, log);
    const std::string line = "accounts: " + std::to_string(loaded.accounts.size()) + "\n";
    return ::write(1, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 2;
  }
  const bool large = mode == "fsize";
  std::vector<std::shared_ptr<Account>> accounts;
  for (int i = 0; i < 20; ++i) {
    Json cfg = normalize_cfg(Json::object());
    cfg["sell"] = std::string(large ? 4000 : 10, 'g');
    accounts.push_back(
        make_account("user" + std::to_string(i), "pw" + std::to_string(i), "s1", std::move(cfg)));
  }
  if (large) {
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = std::strtoull(argc > 3 ? argv[3] : "1000", nullptr, 10);
    const rlimit r{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 2;
    auto log = make_log_sink(1);
    return save_accounts_to(store, accounts, 5, false, log) ? 0 : 3;
  }
  auto log = make_log_sink(-1);
  for (;;) save_accounts_to(store, accounts, 5, false, log);
}
