/*
 * Exercises load_accounts, accounts_from_json and save_accounts_to against a fresh temporary
 * directory per test. The cases cover lenient reading of settings and entries, the "chon"
 * selection taken from dodere_cfg.json, the exact saved layout and its byte-for-byte round trip
 * with protected passwords, damaged, oversized or non-regular files being kept aside or refused,
 * saving through symlinks, removal of leftover temporaries, a refused key file, and the choice of
 * file path. The fixture builds a new AccountsStore on every call, and lines() reads the log sink
 * with the time stamp cut off, so expectations compare message text only.
 */
#include "records/accounts_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <string>

#include "records/log.h"
#include "records/settings_defaults.h"
#include "tests/records/test_keys.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// Shorthand for Json::parse, used both for input documents and for expected values.
Json J(const std::string& text) {
  return Json::parse(text);
}

class AccountsFile : public ::testing::Test {
 protected:
  // Built anew on each call, so a test that edits its copy (as the failed-save test does) leaves
  // the fixture's paths untouched.
  AccountsStore store() const {
    return AccountsStore{dir / "accounts.json", dir / "dodere_cfg.json", test::keys_in(dir)};
  }
  // Goes through the real file: it writes the text to accounts.json and loads it with logging, so
  // damage handling and keeping aside happen here. load_json below parses the text straight into
  // accounts_from_json, which takes no log sink and touches no accounts file.
  LoadedAccounts load_text(const std::string& text) {
    dir.write("accounts.json", text);
    return load_accounts(store(), log);
  }
  LoadedAccounts load_json(const std::string& text) { return accounts_from_json(J(text), store()); }
  // Writes back what was loaded, with its own loop_min and auto_on_open.
  bool save(const LoadedAccounts& l) {
    return save_accounts_to(store(), l.accounts, l.loop_min, l.auto_on_open, log);
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log->snapshot()) {
      // Every line these tests look at must carry no tag.
      EXPECT_FALSE(e.tag.has_value()) << e.line;
      // The stamp "[hh:mm:ss] " is 11 characters: the bracket, eight for the time, the bracket and
      // the space.
      out.push_back(e.line.substr(11));  // without "[hh:mm:ss] "
    }
    return out;
  }

  test::TempDir dir;
  std::shared_ptr<LogSink> log = make_log_sink(-1);
};

// As the table shows, loop_min is taken only from a JSON integer within int64 range, so negatives
// and zero stay as they are. A fraction, a string, a bool, 9223372036854775808 (one past the int64
// maximum), a missing member or a cfg that is not an object all give 5. auto_on_open is true only
// for JSON true, not for 1 or "true".
TEST_F(AccountsFile, RoundIntervalAndAutoStartForms) {
  struct Case {
    const char* cfg;
    std::int64_t loop_min;
    bool auto_on_open;
  };
  const Case cases[] = {
      {R"({"loop_min": 2.5})", 5, false},
      {R"({"loop_min": -3})", -3, false},
      {R"({"loop_min": "7"})", 5, false},
      {R"({"loop_min": 0, "auto_on_open": true})", 0, true},
      {R"({"loop_min": 9223372036854775807})", 9223372036854775807, false},
      {R"({"loop_min": 9223372036854775808})", 5, false},
      {R"({"loop_min": true, "auto_on_open": 1})", 5, false},
      {R"({"auto_on_open": "true"})", 5, false},
      {R"({})", 5, false},
      {R"(7)", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cfg);
    const LoadedAccounts l = load_json(std::string(R"({"cfg": )") + c.cfg + "}");
    EXPECT_EQ(l.loop_min, c.loop_min);
    EXPECT_EQ(l.auto_on_open, c.auto_on_open);
  }
  // A top-level array is no object, so loop_min also falls back to 5.
  EXPECT_EQ(load_json("[]").loop_min, 5);
}

// All five entries load, in file order, including a duplicate user and an entry that is not an
// object. Numbers become their text ("12345", "42"). A missing user or password becomes empty. An
// empty or missing server becomes "s1". Each account starts logged out and has no client.
TEST_F(AccountsFile, EntriesReadLenientlyAndDuplicatesStay) {
  const LoadedAccounts l = load_json(R"({
    "cfg": {"troops": "Kỵ Binh:5", "loop_min": 3},
    "accounts": [
      {"user": "an", "password": "pw", "server": "s2", "cfg": {"sell": "gỗ"}},
      {"user": "an", "password": "pw2", "server": "s2"},
      {"user": 12345, "password": 42, "server": ""},
      {"user": "binh", "cfg": null},
      "not an object"
    ]})");
  ASSERT_EQ(l.accounts.size(), 5u);
  struct Want {
    const char* user;
    const char* password;
    const char* server;
  };
  const Want want[] = {{"an", "pw", "s2"},
                       {"an", "pw2", "s2"},
                       {"12345", "42", "s1"},
                       {"binh", "", "s1"},
                       {"", "", "s1"}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.accounts[i]->user, want[i].user);
    EXPECT_EQ(l.accounts[i]->password, want[i].password);
    EXPECT_EQ(l.accounts[i]->server, want[i].server);
    EXPECT_EQ(l.accounts[i]->status.get(), kStatusLoggedOut);
    EXPECT_FALSE(account_has_client(*l.accounts[i]));
  }
  const Json all_defaults = normalize_cfg(Json::object());
  // Own settings completed; no "cfg" member: the template; "cfg" null: all defaults.
  EXPECT_EQ(clone_account_cfg(*l.accounts[0])["sell"], "gỗ");
  // An account's own settings are completed from the defaults, not from the template: its troops
  // is kDefaultTroops, although the template's troops is "Kỵ Binh:5".
  EXPECT_EQ(clone_account_cfg(*l.accounts[0])["troops"], std::string(kDefaultTroops));
  EXPECT_EQ(clone_account_cfg(*l.accounts[1])["troops"], "Kỵ Binh:5");
  EXPECT_TRUE(json_equal(clone_account_cfg(*l.accounts[1]), l.template_cfg));
  // loop_min belongs to the top-level settings and is taken out of the template.
  EXPECT_FALSE(l.template_cfg.contains("loop_min"));
  EXPECT_TRUE(json_equal(clone_account_cfg(*l.accounts[3]), all_defaults));
  // The entry that was not an object gets the template, like an entry with no "cfg".
  EXPECT_TRUE(json_equal(clone_account_cfg(*l.accounts[4]), l.template_cfg));
}

// As the cases below show, dodere_selection takes the "chon" objects of "mien" and "vip" under
// "bo" and merges them, with "vip" winning. Here that gives b=2 over b=1 and leaves out "x"'s c. A
// "chon" that is not an object is passed over. A template with no "chon" member of its own is
// filled with this selection.
TEST_F(AccountsFile, DodereSelectionFillsATemplateWithoutChon) {
  dir.write("dodere_cfg.json", R"({"bo": {"mien": {"chon": {"a": 1, "b": 1}},
                                           "vip": {"chon": {"b": 2}}, "x": {"chon": {"c": 1}}}})");
  struct Case {
    const char* file;
    const char* chon;
  };
  const Case cases[] = {
      {R"({})", R"({"a": 1, "b": 2})"},
      {R"({"cfg": null})", R"({"a": 1, "b": 2})"},
      {R"({"cfg": {"loop_min": 1}})", R"({"a": 1, "b": 2})"},
      // A template with its own "chon" never reads the file.
      {R"({"cfg": {"chon": {"z": true}}})", R"({"z": true})"},
      {R"({"cfg": {"chon": 5}})", R"({})"},
      // A template of another kind is left as it is.
      {R"({"cfg": 3})", R"({})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(json_equal(load_json(c.file).template_cfg["chon"], J(c.chon)));
  }
  // An account with no cfg of its own takes the template, so it carries the same selection.
  const LoadedAccounts l = load_json(R"({"accounts": [{"user": "u"}]})");
  EXPECT_TRUE(json_equal(clone_account_cfg(*l.accounts[0])["chon"], J(R"({"a": 1, "b": 2})")));

  struct Selection {
    const char* doc;
    const char* chon;
  };
  const Selection selections[] = {
      {R"({"bo": {"vip": {"chon": {"b": 2}}}})", R"({"b": 2})"},
      {R"({"bo": {"mien": {"chon": [1]}, "vip": {"chon": {"b": 2}}}})", R"({"b": 2})"},
      {R"({"bo": []})", R"({})"},
      {R"([])", R"({})"},
  };
  for (const Selection& s : selections) {
    EXPECT_TRUE(json_equal(dodere_selection(J(s.doc)), J(s.chon))) << s.doc;
  }
  // An empty selection or a broken file leaves the template's "chon" empty.
  dir.write("dodere_cfg.json", R"({"bo": {"mien": {"chon": {}}}})");
  EXPECT_TRUE(json_equal(load_json("{}").template_cfg["chon"], Json::object()));
  dir.write("dodere_cfg.json", "{broken");
  EXPECT_TRUE(json_equal(load_json("{}").template_cfg["chon"], Json::object()));
}

// A save keeps only auto_on_open and loop_min in the top-level "cfg". Each account is written with
// exactly the keys cfg, password, server and user, in that order, with the password protected. The
// file has no final newline and matches dump_json_pretty of its own parse. Loading the saved file
// and saving again must give identical bytes, and each save logs its success line once.
TEST_F(AccountsFile, SaveWritesTheExactLayoutAndRoundTripsByteForByte) {
  const LoadedAccounts first = load_text(R"({
    "cfg": {"loop_min": 7, "auto_on_open": true, "troops": "template", "chon": {"x": 1}},
    "accounts": [{"user": "an", "password": "pw", "server": "s3"}, {"user": "binh",
                  "password": "p2", "cfg": {"vars": {"p2_tu_dong": false}}}]})");
  ASSERT_TRUE(save(first));
  const std::string saved = dir.read("accounts.json");
  EXPECT_NE(saved.back(), '\n');
  const Json doc = J(saved);
  // Template members are gone from the top-level "cfg"; each account carries its settings.
  EXPECT_TRUE(json_equal(doc["cfg"], J(R"({"auto_on_open": true, "loop_min": 7})")));
  ASSERT_EQ(doc["accounts"].size(), 2u);
  for (const Json& e : doc["accounts"]) {
    std::vector<std::string> keys;
    for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"cfg", "password", "server", "user"}));
    EXPECT_THAT(e["password"].get<std::string>(), StartsWith(kProtectedPrefix));
  }
  // The template's troops now sits inside the account's own saved cfg.
  EXPECT_EQ(doc["accounts"][0]["cfg"]["troops"], "template");
  // The missing server was filled with "s1" on load and is saved that way.
  EXPECT_EQ(doc["accounts"][1]["server"], "s1");
  EXPECT_EQ(saved, dump_json_pretty(doc));
  // The clear-text password "pw" must not appear as a JSON string anywhere in the file.
  EXPECT_EQ(saved.find("\"pw\""), std::string::npos);

  // Load and save again: the same bytes, passwords included.
  const LoadedAccounts second = load_text(saved);
  EXPECT_EQ(second.accounts[0]->password, "pw");
  EXPECT_EQ(second.accounts[1]->password, "p2");
  ASSERT_TRUE(save(second));
  EXPECT_EQ(dir.read("accounts.json"), saved);

  struct stat st {};
  ASSERT_EQ(::stat((dir / "accounts.json").c_str(), &st), 0);
  // The saved file is readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Đã lưu cấu hình + danh sách account.",
                                               "Đã lưu cấu hình + danh sách account."}));
  // No temporary file is left behind.
  int files = 0;
  // Counts every entry whose name begins with "accounts.json"; only the file itself may remain.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
    files += e.path().filename().string().rfind("accounts.json", 0) == 0;
  EXPECT_EQ(files, 1);
}

// Accounts without settings of their own read one document, the template's, until one of them
// is changed; what is saved is what each account's settings are, as before.
TEST_F(AccountsFile, AccountsWithoutSettingsShareTheTemplateUntilOneIsChanged) {
  // Accounts a and b have no cfg of their own; c has one.
  const LoadedAccounts l = load_text(R"({"cfg": {"troops": "template"}, "accounts": [
      {"user": "a", "password": "pw"}, {"user": "b", "password": "pw"},
      {"user": "c", "password": "pw", "cfg": {"troops": "own"}}]})");
  ASSERT_EQ(l.accounts.size(), 3u);
  // Equal account_cfg results for a and b mean both read one shared document; c's differs.
  EXPECT_EQ(account_cfg(*l.accounts[0]), account_cfg(*l.accounts[1]));
  EXPECT_NE(account_cfg(*l.accounts[0]), account_cfg(*l.accounts[2]));
  // Editing b gives it a document of its own; a still reads the template.
  l.accounts[1]->cfg.edit([](Json& cfg) { cfg["troops"] = "edited"; });
  EXPECT_NE(account_cfg(*l.accounts[0]), account_cfg(*l.accounts[1]));
  EXPECT_EQ((*account_cfg(*l.accounts[0]))["troops"], "template");
  ASSERT_TRUE(save(l));
  const Json doc = J(dir.read("accounts.json"));
  EXPECT_EQ(doc["accounts"][0]["cfg"]["troops"], "template");
  EXPECT_EQ(doc["accounts"][1]["cfg"]["troops"], "edited");
  EXPECT_EQ(doc["accounts"][2]["cfg"]["troops"], "own");
  // a's saved settings are exactly the template, even though a was never edited.
  EXPECT_TRUE(json_equal(doc["accounts"][0]["cfg"], l.template_cfg));
}

// A password protected with another key source cannot be read back. It loads as an empty string
// with password_unreadable set, and a save writes the stored text back unchanged instead of an
// empty password.
TEST_F(AccountsFile, AnUnreadablePasswordIsKeptVerbatimAndNeverUsed) {
  // Written by another user: this user cannot recover it.
  const std::string foreign = *protect_password("their secret", test::keys_in(dir, "someone-else"));
  const LoadedAccounts l =
      load_text(R"({"accounts": [{"user": "an", "password": ")" + foreign + R"("}]})");
  ASSERT_EQ(l.accounts.size(), 1u);
  EXPECT_TRUE(l.accounts[0]->password_unreadable);
  EXPECT_EQ(l.accounts[0]->password, "");
  ASSERT_TRUE(save(l));
  EXPECT_EQ(J(dir.read("accounts.json"))["accounts"][0]["password"], foreign);
}

// A missing file loads empty and logs nothing.
TEST_F(AccountsFile, MissingFileIsSilentAndACorruptOneIsKeptAside) {
  EXPECT_TRUE(load_accounts(store(), log).accounts.empty());
  EXPECT_TRUE(lines().empty());

  // The text is cut off inside an object, so it does not parse.
  const std::string corrupt = "{\"accounts\": [{\"user\": \"an\", ";
  const LoadedAccounts l = load_text(corrupt);
  EXPECT_TRUE(l.accounts.empty());
  // A load that fails still gives the default interval of 5.
  EXPECT_EQ(l.loop_min, 5);
  EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json"));
  std::vector<std::filesystem::path> kept;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("accounts.json.invalid-", 0) == 0)
      kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  // The copy's name is accounts.json.invalid- followed by eight digits, a dash and six digits.
  EXPECT_THAT(kept[0].filename().string(),
              MatchesRegex("accounts\\.json\\.invalid-[0-9]{8}-[0-9]{6}"));
  // The copy holds the damaged text byte for byte.
  EXPECT_EQ(test::TempDir::read_file(kept[0]), corrupt);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_THAT(lines()[0], StartsWith("✖ Không đọc được accounts.json: "));
  // The one logged line ends by naming the full path of the copy.
  EXPECT_THAT(lines()[0], HasSubstr(" — đã giữ lại bản cũ tại " + kept[0].string()));

  // A second corrupt file in the same second does not replace the first copy.
  load_text("also broken");
  int copies = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    copies += e.path().filename().string().rfind("accounts.json.invalid-", 0) == 0;
  // Two copies: the second damaged file gets a name of its own beside the first.
  EXPECT_EQ(copies, 2);
}

// Two different failures: the target folder does not exist, and the key source is replaced so that
// no password can be protected. Each must return false and log one failure line with a non-empty
// reason after the prefix, never the success line. In the key case the existing "old" file is left
// as it was.
TEST_F(AccountsFile, AFailedSaveLogsWhyAndNeverTheSaveLine) {
  const LoadedAccounts l = load_json(R"({"accounts": [{"user": "an", "password": "pw"}]})");
  AccountsStore nowhere = store();
  nowhere.accounts_file = dir / "missing-dir" / "accounts.json";
  EXPECT_FALSE(save_accounts_to(nowhere, l.accounts, 5, false, log));
  AccountsStore no_key = store();
  no_key.keys = ProtectionKeySource{{}, "/etc/machine-id"};
  dir.write("accounts.json", "old");
  EXPECT_FALSE(save_accounts_to(no_key, l.accounts, 5, false, log));
  EXPECT_EQ(dir.read("accounts.json"), "old");
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 2u);
  for (const std::string& line : got) {
    EXPECT_THAT(line, StartsWith("✖ Lưu cấu hình thất bại: "));
    EXPECT_GT(line.size(), std::string("✖ Lưu cấu hình thất bại: ").size());
  }
}

// Every file of the directory whose name starts with "accounts.json." (the kept copies and
// temporaries), by name.
std::vector<std::string> siblings(const test::TempDir& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    // rfind(prefix, 0) == 0 is a starts-with test; with the prefix "accounts.json" the file itself
    // matches too.
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  // Sorted, so the result does not depend on the order in which the directory is listed.
  std::sort(out.begin(), out.end());
  return out;
}

// Damage inside a password, or a key given twice, is handled as any damage: the file is kept
// aside byte for byte before a save could drop an account. Its one line says where and what
// went wrong and quotes nothing of the file, on standard output as in the store.
TEST_F(AccountsFile, DamagedFilesAreKeptAsideAndTheirLineQuotesNoPassword) {
  // This text must never appear in any printed line.
  const std::string secret = "Hoa-Sen-2024-bi-mat";
  const std::string unclosed = "chuỗi không có dấu \" đóng";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"cut inside a password", R"({"accounts": [{"user": "an", "password": "Hoa-Sen-2024)",
       unclosed + " ở dòng 1, cột 42"},
      {"an invalid byte in a password",
       R"({"accounts": [{"user": "an", "password": "Hoa-Sen-)"
       "\xff"
       R"(2024-bi-mat"}]})",
       "byte không phải UTF-8 ở dòng 1, cột 51"},
      {"a lone surrogate in a password",
       "{\n  \"accounts\": [\n    {\"user\": \"an\", \"password\": \"Hoa-Sen-\\ud800-bi-mat\"}\n"
       "  ]\n}",
       "nửa cặp UTF-16 đứng lẻ ở dòng 3, cột 41"},
      {"\"accounts\" twice",
       R"({"accounts": [{"user": "an", "password": "Hoa-Sen-2024-bi-mat"}], "accounts": [{"user": "binh", "password": "khac"}]})",
       "khoá \"accounts\" lặp lại ở dòng 1, cột 67"},
      // The column counts characters, not bytes.
      {"\"user\" twice in one account",
       R"({"accounts": [{"user": "Đặng", "password": "Hoa-Sen-2024-bi-mat", "user": "Đặng Văn"}]})",
       "khoá \"user\" lặp lại ở dòng 1, cột 67"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the file, kept copies and temporaries, so each case starts with none.
    for (const std::string& name : siblings(dir, "accounts.json"))
      std::filesystem::remove(dir / name);
    // This sink also prints to a private file, so what reaches the output can be checked against
    // what the log holds.
    const int out = test::private_file();
    log = make_log_sink(out);
    const LoadedAccounts l = load_text(c.text);
    EXPECT_TRUE(l.accounts.empty());
    const std::vector<std::string> kept = siblings(dir, "accounts.json.invalid-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(dir.read(kept[0]), c.text);
    EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json"));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "✖ Không đọc được accounts.json: " + c.reason +
                              " — đã giữ lại bản cũ tại " + (dir / kept[0]).string());
    const std::string printed = test::file_text(out);
    ::close(out);
    // Exactly one printed line, the same as the logged one, with a newline.
    EXPECT_EQ(printed, log->snapshot()[0].line + "\n");
    // No piece of the secret appears, so the reason quotes nothing from inside the password.
    for (const std::string& part : {secret, std::string("Hoa-Sen"), std::string("bi-mat")})
      EXPECT_EQ(printed.find(part), std::string::npos) << printed;
    // A save writes the list that loaded beside the kept copy, never over it.
    ASSERT_TRUE(save(l));
    EXPECT_EQ(dir.read(kept[0]), c.text);
  }
}

// A top level that is not an object, or an "accounts" that is not an array, is treated as damage:
// the file is kept aside and one line gives the reason. Numeric users and passwords load as their
// text. A file with no "accounts" or with an empty array loads silently and is left untouched.
TEST_F(AccountsFile, ShapesAndKindsNeverLoseAccounts) {
  const std::string not_object = "tệp không phải một đối tượng JSON";
  const std::string not_array = "\"accounts\" không phải một mảng";
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> loaded;  // user, password
    std::string reason;                                       // empty: nothing logged
  };
  const Case cases[] = {
      {R"([{"user": "an", "password": "pw"}])", {}, not_object},
      {R"("an")", {}, not_object},
      {"42", {}, not_object},
      {"null", {}, not_object},
      {R"({"accounts": {"user": "an", "password": "pw"}})", {}, not_array},
      {R"({"accounts": "an:pw"})", {}, not_array},
      {R"({"accounts": null})", {}, not_array},
      {R"({"accounts": [{"user": "an", "password": 123456}, {"user": 7, "password": -8}]})",
       {{"an", "123456"}, {"7", "-8"}},
       ""},
      {R"({"cfg": {"loop_min": 3}})", {}, ""},
      {R"({"accounts": []})", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const std::string& name : siblings(dir, "accounts.json"))
      std::filesystem::remove(dir / name);
    log = make_log_sink(-1);
    const LoadedAccounts l = load_text(c.text);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& a : l.accounts) got.emplace_back(a->user, a->password);
    EXPECT_EQ(got, c.loaded);
    if (c.reason.empty()) {
      EXPECT_TRUE(lines().empty());
      // A clean load leaves the file exactly as it was.
      EXPECT_EQ(dir.read("accounts.json"), c.text);
      // What loaded comes back from a save, passwords included.
      ASSERT_TRUE(save(l));
      std::vector<std::pair<std::string, std::string>> again;
      for (const auto& a : load_accounts(store(), log).accounts)
        again.emplace_back(a->user, a->password);
      // Numbers read as text come back as the same text once saved and loaded again.
      EXPECT_EQ(again, c.loaded);
      continue;
    }
    // Handled as a file that does not parse: kept aside whole before any save can write an
    // empty list, and said so.
    const std::vector<std::string> kept = siblings(dir, "accounts.json.invalid-");
    ASSERT_EQ(kept.size(), 1u);
    // After a damaged load nothing remains at accounts.json, so the next save makes a new file and
    // the copy stays.
    EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json"));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "✖ Không đọc được accounts.json: " + c.reason +
                              " — đã giữ lại bản cũ tại " + (dir / kept[0]).string());
    ASSERT_TRUE(save(l));
    EXPECT_EQ(dir.read(kept[0]), c.text);
  }
}

TEST_F(AccountsFile, OnlyARegularFileUpToTheCapIsRead) {
  // Exactly the cap is read; one byte more is kept aside unread.
  const std::string doc = R"({"accounts": [{"user": "an", "password": "pw"}]})";
  // Pads the document with spaces, to exactly kMaxAccountsFileBytes bytes.
  const std::string at_cap = doc + std::string(kMaxAccountsFileBytes - doc.size(), ' ');
  EXPECT_EQ(load_text(at_cap).accounts.size(), 1u);
  EXPECT_TRUE(lines().empty());
  // One byte over the cap loads nothing, and the file is moved aside whole.
  EXPECT_TRUE(load_text(at_cap + " ").accounts.empty());
  const std::vector<std::string> kept = siblings(dir, "accounts.json.invalid-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(dir / kept[0]), kMaxAccountsFileBytes + 1);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0], "✖ Không đọc được accounts.json: lớn hơn 64 MiB — đã giữ lại bản cũ tại " +
                            (dir / kept[0]).string());

  // A directory or a FIFO in its place is refused, left where it is, and never replaced.
  std::filesystem::remove(dir / kept[0]);
  // A directory in the file's place is refused; the line names no copy, since nothing is moved.
  std::filesystem::create_directory(dir / "accounts.json");
  log = make_log_sink(-1);
  EXPECT_TRUE(load_accounts(store(), log).accounts.empty());
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                "✖ Không đọc được accounts.json: không phải tệp thường mà là một thư mục"}));
  std::filesystem::remove(dir / "accounts.json");
  // A FIFO in the file's place makes a save fail with the path and the reason. The FIFO stays, and
  // no temporary is left beside it.
  ASSERT_EQ(::mkfifo((dir / "accounts.json").c_str(), 0600), 0);
  log = make_log_sink(-1);
  const LoadedAccounts one = load_json(doc);
  EXPECT_FALSE(save(one));
  EXPECT_EQ(
      lines(),
      (std::vector<std::string>{"✖ Lưu cấu hình thất bại: " + (dir / "accounts.json").string() +
                                " không phải tệp thường mà là một FIFO"}));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "accounts.json"));
  EXPECT_EQ(siblings(dir, "accounts.json"), (std::vector<std::string>{"accounts.json"}));
}

// A save through a symlink writes the link's target and keeps the link with its relative text. The
// target gets mode 0600 and a protected password, and no other file is made in either folder. This
// holds for two saves in a row.
TEST_F(AccountsFile, ASymlinkedFileStaysALinkAndItsTargetIsSaved) {
  dir.write("real/mine.json", R"({"accounts": [{"user": "an", "password": "pw"}]})");
  std::filesystem::create_symlink("real/mine.json", dir / "accounts.json");
  LoadedAccounts l = load_accounts(store(), log);
  ASSERT_EQ(l.accounts.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(save(l));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "accounts.json"));
    EXPECT_EQ(std::filesystem::read_symlink(dir / "accounts.json"), "real/mine.json");
    // The target holds the new content: no clear-text password is left in it.
    const std::string saved = dir.read("real/mine.json");
    EXPECT_EQ(saved.find("\"pw\""), std::string::npos);
    EXPECT_THAT(saved, HasSubstr(std::string(kProtectedPrefix)));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "real/mine.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    l = load_accounts(store(), log);
    ASSERT_EQ(l.accounts.size(), 1u);
    EXPECT_EQ(l.accounts[0]->password, "pw");
  }
  // Nothing else was made in either folder.
  EXPECT_EQ(siblings(dir, "accounts.json"), (std::vector<std::string>{"accounts.json"}));
  int in_real = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "real"))
    ++in_real;
  EXPECT_EQ(in_real, 1);

  // A link whose target is gone: the save makes the target, the link stays.
  std::filesystem::remove(dir / "real/mine.json");
  ASSERT_TRUE(save(l));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "accounts.json"));
  EXPECT_EQ(load_accounts(store(), log).accounts.size(), 1u);

  // A broken target is kept aside in its own folder; the link stays for the next save.
  dir.write("real/mine.json", "{broken");
  log = make_log_sink(-1);
  EXPECT_TRUE(load_accounts(store(), log).accounts.empty());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "accounts.json"));
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_THAT(lines()[0], HasSubstr(" — đã giữ lại bản cũ tại " + (dir / "real").string() +
                                    "/mine.json.invalid-"));
}

// Only leftovers named accounts.json.tmp- plus exactly six letters or digits are removed, both
// next to the link and next to its target. These stay: a suffix of five or eight characters, an
// underscore, another base name, a kept copy, a directory, a symlink, and, when run as root, a
// file owned by another user.
TEST_F(AccountsFile, LeftoverTemporariesOfOurOwnAreRemovedAtStartUp) {
  dir.write("real/mine.json", R"({"accounts": [{"user": "an", "password": "pw"}]})");
  std::filesystem::create_symlink("real/mine.json", dir / "accounts.json");
  const std::vector<std::string> removed = {"accounts.json.tmp-Ab3xZ9",
                                            "real/mine.json.tmp-q1W2e3"};
  const std::vector<std::string> stay = {
      "accounts.json.tmp-short",  // not a name of ours
      "accounts.json.tmp-toolong7", "accounts.json.tmp-ab_def",
      "other.json.tmp-abcdef",      "accounts.json.invalid-20240101-000000",
  };
  for (const std::string& name : removed) dir.write(name, "{\"accounts\": []}");
  for (const std::string& name : stay) dir.write(name, "{}");
  std::filesystem::create_directory(dir / "accounts.json.tmp-dir123");
  std::filesystem::create_symlink("real/mine.json", dir / "accounts.json.tmp-link12");
  // Only root can give a file to another owner, so that case runs only as root.
  const bool root = ::geteuid() == 0;
  if (root) {
    dir.write("accounts.json.tmp-theirs", "{}");
    ASSERT_EQ(::chown((dir / "accounts.json.tmp-theirs").c_str(), 12345, 12345), 0);
  }
  EXPECT_EQ(load_accounts(store(), log).accounts.size(), 1u);
  EXPECT_TRUE(lines().empty());
  for (const std::string& name : removed) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const std::string& name : stay) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "accounts.json.tmp-dir123"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "accounts.json.tmp-link12"));
  EXPECT_TRUE(std::filesystem::exists(dir / "real/mine.json"));
  if (root) {
    EXPECT_TRUE(std::filesystem::exists(dir / "accounts.json.tmp-theirs"));
  }
}

// A key file with mode 0640 is refused and left alone: the protected password loads as unreadable,
// and one line gives the path and the modes found and needed. A later save that must protect a new
// password fails. It leaves accounts.json as it was, and the key file's mode and bytes are
// unchanged.
TEST_F(AccountsFile, ARefusedKeyFileFailsWithTheReasonAndIsLeftAsItIs) {
  const std::string stored = *protect_password("pw", test::keys_in(dir));
  const std::filesystem::path key = test::keys_in(dir).secret_dir / "password.key";
  const std::string secret = test::TempDir::read_file(key);
  ASSERT_EQ(::chmod(key.c_str(), 0640), 0);
  const std::string why = "✖ Không dùng tệp khoá mật khẩu " + key.string() +
                          ": nhóm hoặc người khác có quyền truy cập (quyền 0640, cần 0600) — tệp "
                          "được để nguyên.";
  const LoadedAccounts l =
      load_text(R"({"accounts": [{"user": "an", "password": ")" + stored + R"("}]})");
  ASSERT_EQ(l.accounts.size(), 1u);
  EXPECT_TRUE(l.accounts[0]->password_unreadable);
  EXPECT_EQ(lines(), (std::vector<std::string>{why}));

  // The unreadable password is kept as it is; a new one cannot be protected.
  std::vector<std::shared_ptr<Account>> accounts = l.accounts;
  accounts.push_back(make_account("binh", "new", "s1", normalize_cfg(Json::object())));
  log = make_log_sink(-1);
  const std::string before = dir.read("accounts.json");
  EXPECT_FALSE(save_accounts_to(store(), accounts, 5, false, log));
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         why, "✖ Lưu cấu hình thất bại: tệp khoá mật khẩu không dùng được"}));
  EXPECT_EQ(dir.read("accounts.json"), before);
  struct stat st {};
  ASSERT_EQ(::stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(test::TempDir::read_file(key), secret);
}

// With a program path that has a folder, the file beside the program is chosen, unless the project
// folder already holds accounts.json. With no program path, or a bare program name, the project
// folder is used.
TEST(AccountsPath, ProjectFileFirstThenBesideTheProgram) {
  test::TempDir dir;
  const std::filesystem::path project = dir / "project";
  std::filesystem::create_directories(project);
  const std::filesystem::path program = dir / "bin" / "auto-omra";
  EXPECT_EQ(accounts_path_for(project, program), dir / "bin" / "accounts.json");
  EXPECT_EQ(accounts_path_for(project, std::nullopt), project / "accounts.json");
  EXPECT_EQ(accounts_path_for(project, std::filesystem::path("auto-omra")),
            project / "accounts.json");
  dir.write("project/accounts.json", "{}");
  EXPECT_EQ(accounts_path_for(project, program), project / "accounts.json");
  // Fixed for the run.
  EXPECT_EQ(&accounts_path(), &accounts_path());
}

}  // namespace
}  // namespace omra
