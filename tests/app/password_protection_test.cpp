/*
 * Exercises password protection end to end. protect_password turns clear text into a prefixed text
 * keyed by a per-user secret file and a machine id named by a ProtectionKeySource.
 * read_stored_password turns it back, reporting unreadable text through a flag instead of failing.
 * Key sources come from TempDir, whose keys(user, machine) calls give distinct sources, and the
 * secret file is checked with stat.
 */
#include "app/password_protection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <vector>

#include "data/base64.h"
#include "temp_dir.h"

namespace omra {
namespace {

using ::testing::StartsWith;

class PasswordProtection : public ::testing::Test {
 protected:
  testing::TempDir dir;
};

TEST_F(PasswordProtection, RoundTripsAnyPassword) {
  const ProtectionKeySource keys = dir.keys();
  std::set<std::string> seen;
  // The inputs cover non-ASCII, empty, one-byte and long text, and text with a quote and a
  // backslash.
  for (const std::string& clear :
       std::vector<std::string>{"mật khẩu 🔑", "", "p", std::string(300, 'x'), "a\"b\\c"}) {
    SCOPED_TRACE(clear);
    std::string error;
    const std::optional<std::string> stored = protect_password(clear, keys, &error);
    ASSERT_TRUE(stored) << error;
    EXPECT_THAT(*stored, StartsWith(kProtectedPrefix));
    // Short passwords are skipped because a few clear characters could show up in the encoded text
    // by chance.
    if (clear.size() >= 8) {
      EXPECT_EQ(stored->find(clear), std::string::npos);
    }
    // insert reports a repeat, so every password must give a distinct stored text.
    EXPECT_TRUE(seen.insert(*stored).second);
    const StoredPassword back = read_stored_password(*stored, keys);
    EXPECT_FALSE(back.unreadable);
    EXPECT_EQ(back.password, clear);
    EXPECT_EQ(back.protected_text, *stored);
  }
  // A fresh nonce every time: the same password twice gives two texts.
  EXPECT_NE(*protect_password("same", keys), *protect_password("same", keys));
}

TEST_F(PasswordProtection, TheSecretIsMadeOnceAndPrivate) {
  const ProtectionKeySource keys = dir.keys();
  ASSERT_TRUE(protect_password("x", keys));
  const std::filesystem::path secret = keys.secret_dir / "password.key";
  struct stat st {};
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The secret is 32 bytes and readable by its owner only. A second protect call must reuse it
  // byte for byte.
  EXPECT_EQ(st.st_size, 32);
  const std::string before = testing::TempDir::read_file(secret);
  ASSERT_TRUE(protect_password("y", keys));
  EXPECT_EQ(testing::TempDir::read_file(secret), before);
  // Nothing but the secret is left in its directory.
  int files = 0;
  // A single entry means no other file is left beside the secret after it is created.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(keys.secret_dir))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PasswordProtection, OnlyTheSameUserOnTheSameMachineCanRead) {
  const std::string stored = *protect_password("bí mật", dir.keys("me", "a"));
  ASSERT_TRUE(protect_password("other", dir.keys("you", "a")));
  struct Case {
    const char* what;
    ProtectionKeySource keys;
    bool readable;
  };
  // Only the user and machine that protected the text can read it. An empty secret directory also
  // reads as unreadable.
  const Case cases[] = {
      {"same user, same machine", dir.keys("me", "a"), true},
      {"another user's secret", dir.keys("you", "a"), false},
      {"another machine", dir.keys("me", "b"), false},
      {"no secret at all", dir.keys("nobody", "a"), false},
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
  EXPECT_FALSE(std::filesystem::exists(dir.keys("nobody", "a").secret_dir));
}

TEST_F(PasswordProtection, DamagedTextIsUnreadableAndClearTextIsAnOlderFile) {
  const ProtectionKeySource keys = dir.keys();
  const std::string stored = *protect_password("secret", keys);
  // Flipping one bit in the middle of the decoded body must make the whole text unreadable, not
  // yield a changed password.
  const std::string body = stored.substr(kProtectedPrefix.size());
  std::string flipped = *base64_decode(body);
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    std::string stored;
    bool unreadable;
    std::string password;
  };
  // Prefixed text that is altered, cut by 4 characters, not base64, empty, or a five-byte body is
  // unreadable and kept in protected_text. Text without the prefix, even text resembling it, is
  // read as a clear password with protected_text empty.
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
  std::string error;
  // An empty secret directory gives protection nowhere to keep its secret, so the call fails and
  // fills error.
  EXPECT_FALSE(protect_password("x", ProtectionKeySource{{}, "/etc/machine-id"}, &error));
  EXPECT_FALSE(error.empty());
  // A secret file of the wrong size is refused, not used.
  const ProtectionKeySource keys = dir.keys("short");
  // A 9-byte file is written where this source's secret would be, and protection must refuse it.
  dir.write("config-short/auto-omra/password.key", "too short");
  EXPECT_FALSE(protect_password("x", keys, &error));
}

}  // namespace
}  // namespace omra
