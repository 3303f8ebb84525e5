// Any bytes as accounts.json: loading never crashes, and what loads saves and loads again to
// the same accounts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/json.h"
#include "data/json_reader.h"
#include "records/accounts_file.h"
#include "tests/support/temp_dir.h"

namespace {

omra::AccountsStore& store() {
  // One private folder for every run of this process, removed when it ends.
  static omra::AccountsStore* s = [] {
    static const omra::test::TempDir dir;
    auto* out = new omra::AccountsStore{
        dir / "accounts.json", {}, omra::ProtectionKeySource{dir / "secret", "/dev/null"}};
    (void)omra::protection_key(out->keys, true);
    return out;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto root = omra::parse_json(text, omra::JsonReading::unique_keys);
  // A file of another shape is kept aside unread, as one that does not parse.
  if (!root || !omra::check_accounts_shape(*root)) return 0;
  const omra::LoadedAccounts first = omra::accounts_from_json(*root, store());
  const auto doc =
      omra::accounts_document(first.accounts, first.loop_min, first.auto_on_open, store().keys);
  if (!doc) __builtin_trap();
  const auto reread =
      omra::parse_json(omra::dump_json_pretty(*doc), omra::JsonReading::unique_keys);
  if (!reread) __builtin_trap();
  const omra::LoadedAccounts second = omra::accounts_from_json(*reread, store());
  if (second.accounts.size() != first.accounts.size() || second.loop_min != first.loop_min ||
      second.auto_on_open != first.auto_on_open)
    __builtin_trap();
  for (std::size_t i = 0; i < first.accounts.size(); ++i) {
    const omra::Account& a = *first.accounts[i];
    const omra::Account& b = *second.accounts[i];
    if (a.user != b.user || a.server != b.server || a.password != b.password ||
        a.password_unreadable != b.password_unreadable ||
        !omra::json_equal(omra::clone_account_cfg(a), omra::clone_account_cfg(b)))
      __builtin_trap();
  }
  return 0;
}
