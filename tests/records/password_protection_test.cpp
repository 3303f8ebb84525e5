/*
 * Checks that passwords are sealed into prefixed text and read back only with the same key source,
 * using key directories and machine-id files made inside each test's TempDir. The first
 * protect_password call for a key source creates a private key file, later calls reuse it, and
 * read_stored_password reports damaged text or text that cannot be opened as unreadable while
 * keeping it. check_key_file and protect_password both refuse a key file that is not a private
 * regular file of this user, and leave it untouched.
 */
#include "records/password_protection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <vector>

#include "data/base64.h"
#include "tests/records/test_keys.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

using ::testing::StartsWith;

// Each test gets a fresh TempDir, so key files made by one test are never seen by another.
class PasswordProtection : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(PasswordProtection, RoundTripsAnyPassword) {
  const ProtectionKeySource keys = test::keys_in(dir);
  std::set<std::string> seen;
  // Covers multibyte text, the empty password, one byte, a 300-byte run, and quote and backslash
  // characters.
  for (const std::string& clear :
       std::vector<std::string>{"mật khẩu 🔑", "", "p", std::string(300, 'x'), "a\"b\\c"}) {
    SCOPED_TRACE(clear);
    const Expected<std::string, std::string> stored = protect_password(clear, keys);
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_THAT(*stored, StartsWith(kProtectedPrefix));
    // A short password such as "p" could turn up in the encoded text by chance, so absence is only
    // checked from 8 bytes up.
    if (clear.size() >= 8) {
      EXPECT_EQ(stored->find(clear), std::string::npos);
    }
    // insert fails on a repeat, so this proves every stored text differs from all the earlier
    // ones.
    EXPECT_TRUE(seen.insert(*stored).second);
    const StoredPassword back = read_stored_password(*stored, keys);
    EXPECT_FALSE(back.unreadable);
    EXPECT_EQ(back.password, clear);
    // A readable protected text is kept as it stands, whereas a readable clear-text password
    // leaves protected_text empty, as the damaged-text test shows.
    EXPECT_EQ(back.protected_text, *stored);
  }
  // A fresh nonce every time: the same password twice gives two texts.
  EXPECT_NE(*protect_password("same", keys), *protect_password("same", keys));
}

TEST_F(PasswordProtection, TheSecretIsMadeOnceAndPrivate) {
  const ProtectionKeySource keys = test::keys_in(dir);
  ASSERT_TRUE(protect_password("x", keys));
  const std::filesystem::path secret = keys.secret_dir / "password.key";
  struct stat st {};
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  // Only the permission bits are compared: owner read and write, nothing for group or others, and
  // a 32-byte secret.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  const std::string before = test::TempDir::read_file(secret);
  ASSERT_TRUE(protect_password("y", keys));
  // The second call reuses the existing secret rather than writing a new one.
  EXPECT_EQ(test::TempDir::read_file(secret), before);
  // Nothing but the secret is left in its directory.
  int files = 0;
  // Counts directory entries, so a leftover temporary file would make the count 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(keys.secret_dir))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PasswordProtection, OnlyTheSameUserOnTheSameMachineCanRead) {
  const std::string stored = *protect_password("bí mật", test::keys_in(dir, "me", "a"));
  // Gives user "you" a secret of its own, so that case reads with a real but different key rather
  // than with none.
  ASSERT_TRUE(protect_password("other", test::keys_in(dir, "you", "a")));
  struct Case {
    const char* what;
    ProtectionKeySource keys;
    bool readable;
  };
  const Case cases[] = {
      {"same user, same machine", test::keys_in(dir, "me", "a"), true},
      {"another user's secret", test::keys_in(dir, "you", "a"), false},
      {"another machine", test::keys_in(dir, "me", "b"), false},
      {"no secret at all", test::keys_in(dir, "nobody", "a"), false},
      {"no home", ProtectionKeySource{{}, "/nonexistent"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StoredPassword p = read_stored_password(stored, c.keys);
    EXPECT_EQ(p.unreadable, !c.readable);
    EXPECT_EQ(p.password, c.readable ? "bí mật" : "");
    // Unreadable text is kept as it is for the next save.
    EXPECT_EQ(p.protected_text, stored);
  }
  // Reading never creates a secret.
  EXPECT_FALSE(std::filesystem::exists(test::keys_in(dir, "nobody", "a").secret_dir));
}

TEST_F(PasswordProtection, DamagedTextIsUnreadableAndClearTextIsAnOlderFile) {
  const ProtectionKeySource keys = test::keys_in(dir);
  const std::string stored = *protect_password("secret", keys);
  const std::string body = stored.substr(kProtectedPrefix.size());
  std::string flipped = *base64_decode(body);
  // Flips the lowest bit of the middle decoded byte, so the body stays valid base64 and only the
  // integrity check can catch it.
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    std::string stored;
    bool unreadable;
    std::string password;
  };
  // In order: one altered byte, the last 4 characters cut off, a body that is not base64, an empty
  // body, and a body too short to hold a sealed value. Text without the prefix is taken as clear
  // text, even when it looks like a prefix.
  const Case cases[] = {
      {std::string(kProtectedPrefix) + base64_encode(flipped), true, ""},
      {stored.substr(0, stored.size() - 4), true, ""},
      {std::string(kProtectedPrefix) + "not base64!", true, ""},
      {std::string(kProtectedPrefix), true, ""},
      {std::string(kProtectedPrefix) + base64_encode("short"), true, ""},
      {"hunter2", false, "hunter2"},
      {"", false, ""},
      {"omra-protected:v2:abc", false, "omra-protected:v2:abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const StoredPassword p = read_stored_password(c.stored, keys);
    EXPECT_EQ(p.unreadable, c.unreadable);
    EXPECT_EQ(p.password, c.password);
    EXPECT_EQ(p.protected_text, c.unreadable ? c.stored : "");
  }
}

TEST_F(PasswordProtection, NoKeyMeansNoProtectedText) {
  // With no secret directory, protection fails and the error always carries a message.
  const auto no_home = protect_password("x", ProtectionKeySource{{}, "/etc/machine-id"});
  ASSERT_FALSE(no_home);
  EXPECT_FALSE(no_home.error().empty());
  // A secret file of the wrong size is refused, not used.
  const ProtectionKeySource keys = test::keys_in(dir, "short");
  // Writes 9 bytes where this key source looks for its secret, so the size check must reject it
  // rather than overwrite it.
  dir.write("config-short/auto-omra/password.key", "too short");
  EXPECT_FALSE(protect_password("x", keys));
}

// The key file must be a regular file of this user that no one else may read; anything else
// is refused, with the reason, and left exactly as it is.
TEST_F(PasswordProtection, ARefusedKeyFileIsNeverUsedNorChanged) {
  struct Case {
    const char* name;
    // make changes the copied key file in place; it is given the good key's path so that a symlink
    // case can point at it.
    std::function<void(const std::filesystem::path& key, const std::filesystem::path& good)> make;
    std::string why;
    // Handing a file to another uid needs root, so that case only runs as root.
    bool needs_root = false;
  };
  const Case cases[] = {
      {"readable by the group",
       [](const auto& key, const auto&) { ASSERT_EQ(::chmod(key.c_str(), 0640), 0); },
       "nhóm hoặc người khác có quyền truy cập (quyền 0640, cần 0600)"},
      {"readable by others",
       [](const auto& key, const auto&) { ASSERT_EQ(::chmod(key.c_str(), 0604), 0); },
       "nhóm hoặc người khác có quyền truy cập (quyền 0604, cần 0600)"},
      {"writable by others",
       [](const auto& key, const auto&) { ASSERT_EQ(::chmod(key.c_str(), 0602), 0); },
       "nhóm hoặc người khác có quyền truy cập (quyền 0602, cần 0600)"},
      {"owned by another user",
       [](const auto& key, const auto&) { ASSERT_EQ(::chown(key.c_str(), 12345, 12345), 0); },
       "thuộc người dùng khác (uid 12345)", true},
      {"a link to a good key",
       [](const auto& key, const auto& good) {
         // The link leads to a valid key, so only refusing to follow links can make this fail.
         std::filesystem::remove(key);
         std::filesystem::create_symlink(good, key);
       },
       "là một liên kết tượng trưng, không phải tệp thường"},
      {"a FIFO",
       [](const auto& key, const auto&) {
         std::filesystem::remove(key);
         // A FIFO at the key path; reading it would block, which is why its content is never
         // compared below.
         ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
       },
       "không phải tệp thường"},
      {"a directory",
       [](const auto& key, const auto&) {
         std::filesystem::remove(key);
         std::filesystem::create_directory(key);
       },
       "không phải tệp thường"},
  };
  const ProtectionKeySource good_keys = test::keys_in(dir, "good");
  // One good key is made first and copied into each case's directory.
  const std::string good_stored = *protect_password("pw", good_keys);
  const std::filesystem::path good = good_keys.secret_dir / "password.key";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without root, chown to uid 12345 would fail, so the case is skipped.
    if (c.needs_root && ::geteuid() != 0) continue;
    const ProtectionKeySource keys = test::keys_in(dir, std::string("case-") + c.name);
    std::filesystem::create_directories(keys.secret_dir);
    const std::filesystem::path key = keys.secret_dir / "password.key";
    // Starting from a copy of the good key leaves the change made by make as the only difference
    // from a valid setup.
    std::filesystem::copy_file(good, key, std::filesystem::copy_options::overwrite_existing);
    c.make(key, good);
    struct stat before {};
    // lstat records the link itself rather than its target, so a replaced or followed link shows
    // up as a change.
    ASSERT_EQ(::lstat(key.c_str(), &before), 0);

    const Expected<void, std::string> checked = check_key_file(keys);
    ASSERT_FALSE(checked);
    // check_key_file reports the full key path followed by the specific reason.
    EXPECT_EQ(checked.error(), key.string() + ": " + c.why);
    const Expected<std::string, std::string> refused = protect_password("x", keys);
    ASSERT_FALSE(refused);
    // protect_password gives only a general refusal, not the reason.
    EXPECT_EQ(refused.error(), "tệp khoá mật khẩu không dùng được");
    // The key file holds the good key, so only the refusal makes this unreadable.
    EXPECT_TRUE(read_stored_password(good_stored, keys).unreadable);

    struct stat after {};
    ASSERT_EQ(::lstat(key.c_str(), &after), 0);
    // Equal mode, owner and inode mean the file was neither chmodded, chowned nor replaced.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Only a regular file is read back, because a FIFO, a directory or a link has no content to
    // compare.
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(test::TempDir::read_file(key), test::TempDir::read_file(good));
    }
  }
  // A private key of this user is fine, and so is none at all (it is made on first use).
  EXPECT_TRUE(check_key_file(good_keys));
  // A directory with no key file yet passes the check.
  EXPECT_TRUE(check_key_file(test::keys_in(dir, "nobody-yet")));
}

}  // namespace
}  // namespace omra
