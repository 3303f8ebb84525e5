/*
 * Makes, reads and uses the per-user secret that protects stored passwords. protection_key reads
 * the secret file, first creating it when asked and nothing is there. It refuses anything but a
 * regular file of this user with no group or other access, then mixes the secret with the machine
 * id through HKDF-SHA256 into a 32-byte AES key. protect_with_key seals a password under
 * AES-256-GCM with a fresh nonce and the stored prefix as associated data, and
 * read_stored_password_with_key reverses that, treating text without the prefix as clear text.
 * Secrets and keys are wiped with OPENSSL_cleanse once used.
 */
#include "records/password_protection.h"

#include <fcntl.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/base64.h"
#include "data/errno_text.h"

namespace omra {
namespace {

// read_secret asks for one byte more than this, so a file longer than 32 bytes is told apart from
// a valid one.
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kKeyBytes = 32;
// A 12-byte nonce and a 16-byte tag frame every blob, so the shortest blob decrypt accepts is 28
// bytes.
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr const char* kSecretFile = "password.key";
// The HKDF info text ties the derived key to this one use: the same secret and salt give a
// different key under any other info text.
constexpr std::string_view kKdfInfo = "auto-omra accounts.json password v1";

// Reads errno as it stands when called, so it must follow the failing call directly, before
// anything else can change errno.
std::string failed_line(const std::string& what) {
  return what + ": " + errno_text(errno);
}

// Takes the first line of the file with trailing blanks, tabs and carriage returns trimmed. A file
// that cannot be opened gives an empty id, and that empty id becomes the HKDF salt.
std::string machine_id(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string id;
  std::getline(in, id);
  while (!id.empty() && (id.back() == ' ' || id.back() == '\r' || id.back() == '\t')) id.pop_back();
  return id;
}

// Whether a secret file with this status may be used; why not when it may not.
Expected<void, std::string> check_secret_status(const struct stat& st) {
  // The checks run in order: a link, then a non-regular file, then a foreign owner, then any group
  // or other permission bit. The first hit is the reason. The link case matters for the lstat in
  // check_key_file.
  if (S_ISLNK(st.st_mode)) return std::string("là một liên kết tượng trưng, không phải tệp thường");
  if (!S_ISREG(st.st_mode)) return std::string("không phải tệp thường");
  if (st.st_uid != ::geteuid()) {
    return "thuộc người dùng khác (uid " + std::to_string(st.st_uid) + ")";
  }
  // For example, mode 0644 has bits in 077, so it is refused and the message shows 0644.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string("nhóm hoặc người khác có quyền truy cập (quyền ") + mode + ", cần 0600)";
  }
  return {};
}

constexpr const char* kRefusedSecret = "tệp khoá mật khẩu không dùng được";

// Exactly kSecretBytes from a regular file of this user that no one else may read, or why not.
Expected<std::string, std::string> read_secret(const std::filesystem::path& file) {
  // O_NONBLOCK: a FIFO put in its place must not stall the caller.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // ELOOP is what O_NOFOLLOW gives for a symbolic link. It is reported as a refused file rather
  // than as an errno text.
  if (fd < 0) return Unexpected(errno == ELOOP ? kRefusedSecret : failed_line(file.string()));
  struct stat st {};
  // This leaves room for one byte past the secret. A 33-byte file reads 33 bytes, not 32, and is
  // rejected like a short one.
  std::string secret(kSecretBytes + 1, '\0');
  ssize_t n = -1;
  bool refused = true;
  // The file is read only after its status passes, so a FIFO or device is refused before any read.
  if (::fstat(fd, &st) == 0 && check_secret_status(st)) {
    refused = false;
    n = ::read(fd, secret.data(), secret.size());
  }
  ::close(fd);
  if (refused) return Unexpected(std::string(kRefusedSecret));
  if (n != static_cast<ssize_t>(kSecretBytes)) {
    // The buffer is wiped even when the file is rejected, since a partial read may still hold
    // secret bytes.
    OPENSSL_cleanse(secret.data(), secret.size());
    return Unexpected(file.string() + ": không phải tệp khoá hợp lệ");
  }
  secret.resize(kSecretBytes);
  return secret;
}

// Creates the secret without ever exposing a half-written one: a private temporary file is
// filled and synced, then linked into place; a secret another process made first wins.
Expected<void, std::string> create_secret(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  std::string secret(kSecretBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(secret.data()), kSecretBytes) != 1)
    return std::string("RAND_bytes");
  // mkstemp replaces the XXXXXX in place and creates a new file under a unique name.
  std::string tmp = (dir / ".password.key.XXXXXX").string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return failed_line(dir.string());
  // Permissions are tightened before the secret is written, and the file is synced so the linked
  // name never shows an empty or partial secret after a crash.
  bool ok = ::fchmod(fd, 0600) == 0 &&
            ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) &&
            ::fsync(fd) == 0;
  ::close(fd);
  Expected<void, std::string> out;
  const std::filesystem::path final_path = dir / kSecretFile;
  // link, unlike rename, fails with EEXIST instead of replacing. A secret another process linked
  // first is kept, this one is discarded, and the read that follows uses theirs.
  if (ok && ::link(tmp.c_str(), final_path.c_str()) != 0 && errno != EEXIST) {
    out = failed_line(final_path.string());
    ok = false;
  }
  ::unlink(tmp.c_str());
  // The directory is synced so that the new name itself survives a crash.
  if (ok) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  OPENSSL_cleanse(secret.data(), secret.size());
  return out;
}

// Runs HKDF-SHA256 with the secret as input key and the machine id as salt, so the same secret
// file gives another key on a machine with another id. Returns nothing when HKDF cannot be fetched
// or the derivation fails.
std::optional<std::string> derive_key(const std::string& secret, const std::string& salt) {
  std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr),
                                                        &EVP_KDF_free);
  if (!kdf) return std::nullopt;
  std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()),
                                                                &EVP_KDF_CTX_free);
  if (!ctx) return std::nullopt;
  char digest[] = "SHA256";
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(secret.data()),
                                        secret.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()),
                                        salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(kKdfInfo.data()),
                                        kKdfInfo.size()),
      OSSL_PARAM_construct_end(),
  };
  std::string key(kKeyBytes, '\0');
  if (EVP_KDF_derive(ctx.get(), reinterpret_cast<unsigned char*>(key.data()), key.size(), params) !=
      1) {
    return std::nullopt;
  }
  return key;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* bytes(std::string& s) {
  return reinterpret_cast<unsigned char*>(s.data());
}

// Splits the blob into nonce, ciphertext and tag, and feeds the prefix as associated data. A wrong
// key, a tag mismatch or a blob under 28 bytes gives nothing, never partial text.
std::optional<std::string> decrypt(std::string_view blob, const std::string& key) {
  if (blob.size() < kNonceBytes + kTagBytes) return std::nullopt;
  const std::string_view nonce = blob.substr(0, kNonceBytes);
  const std::string_view body = blob.substr(kNonceBytes, blob.size() - kNonceBytes - kTagBytes);
  std::string tag(blob.substr(blob.size() - kTagBytes));
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // GCM output is as long as its input, so the body size is enough. The final length adds what the
  // final call reports to the update's count.
  std::string out(body.size(), '\0');
  int len = 0;
  int fin = 0;
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(kProtectedPrefix),
                        static_cast<int>(kProtectedPrefix.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(body), static_cast<int>(body.size())) ==
          1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), bytes(out) + len, &fin) == 1;
  if (!ok) return std::nullopt;
  out.resize(static_cast<std::size_t>(len) + static_cast<std::size_t>(fin));
  return out;
}

}  // namespace

// Only absolute values are used. When neither variable qualifies, secret_dir stays empty and every
// protection_key call fails.
ProtectionKeySource default_key_source() {
  ProtectionKeySource s;
  // Nothing in the program changes its environment, so reading it from any thread is safe.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");  // NOLINT(concurrency-mt-unsafe)
  const char* home = std::getenv("HOME");            // NOLINT(concurrency-mt-unsafe)
  if (xdg && xdg[0] == '/') {
    s.secret_dir = std::filesystem::path(xdg) / "auto-omra";
  } else if (home && home[0] == '/') {
    s.secret_dir = std::filesystem::path(home) / ".config" / "auto-omra";
  }
  return s;
}

Expected<std::string, std::string> protection_key(const ProtectionKeySource& source, bool create) {
  if (source.secret_dir.empty())
    return Unexpected(std::string("không có thư mục cấu hình người dùng (HOME)"));
  const std::filesystem::path file = source.secret_dir / kSecretFile;
  struct stat st {};
  // The secret is created only when lstat finds nothing at the path. Any other state, such as a
  // symbolic link or another lstat error, goes on to read_secret, which decides.
  if (create && ::lstat(file.c_str(), &st) != 0 && errno == ENOENT) {
    if (Expected<void, std::string> made = create_secret(source.secret_dir); !made)
      return Unexpected(std::move(made).error());
  }
  Expected<std::string, std::string> secret = read_secret(file);
  if (!secret) return secret;
  // The secret is wiped right after the derivation, whether or not it succeeded.
  std::optional<std::string> key = derive_key(*secret, machine_id(source.machine_id_path));
  OPENSSL_cleanse(secret->data(), secret->size());
  if (!key) return Unexpected(std::string("HKDF"));
  return std::move(*key);
}

std::string protect_with_key(std::string_view clear, const std::string& key) {
  // The blob before encoding is the nonce, then ciphertext as long as the password, then the tag.
  // For example, an 8-byte password makes 12 + 8 + 16 = 36 bytes, which is 48 Base64 characters
  // after the prefix.
  std::string blob(kNonceBytes + clear.size() + kTagBytes, '\0');
  unsigned char* nonce = bytes(blob);
  unsigned char* body = nonce + kNonceBytes;
  unsigned char* tag = body + clear.size();
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int len = 0;
  const bool ok =
      RAND_bytes(nonce, kNonceBytes) == 1 && ctx &&
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(kProtectedPrefix),
                        static_cast<int>(kProtectedPrefix.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), body, &len, bytes(clear), static_cast<int>(clear.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), body + len, &len) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
  // Encryption with a valid key cannot fail short of memory exhaustion; never fall back to
  // clear text.
  if (!ok) std::abort();
  return std::string(kProtectedPrefix) + base64_encode(blob);
}

Expected<std::string, std::string> protect_password(std::string_view clear,
                                                    const ProtectionKeySource& source) {
  // create is set here: protecting is the path that may make the secret file.
  Expected<std::string, std::string> key = protection_key(source, true);
  if (!key) return key;
  std::string out = protect_with_key(clear, *key);
  OPENSSL_cleanse(key->data(), key->size());
  return out;
}

Expected<void, std::string> check_key_file(const ProtectionKeySource& source) {
  // No directory, or any lstat failure at the path, counts as fine. lstat does not follow links,
  // so a link in place of the file is refused.
  if (source.secret_dir.empty()) return {};
  const std::filesystem::path file = source.secret_dir / kSecretFile;
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return {};
  Expected<void, std::string> fine = check_secret_status(st);
  if (!fine) return file.string() + ": " + fine.error();
  return fine;
}

bool has_protected_prefix(std::string_view stored) {
  // substr clamps to the string's length, so text shorter than the prefix simply compares unequal.
  return stored.substr(0, kProtectedPrefix.size()) == kProtectedPrefix;
}

StoredPassword read_stored_password_with_key(std::string_view stored,
                                             const std::optional<std::string>& key) {
  // For example, a plain "abc" comes back as password "abc" with an empty protected_text, so the
  // next save protects it.
  if (!has_protected_prefix(stored)) return StoredPassword{std::string(stored), {}, false};
  std::optional<std::string> blob = base64_decode(stored.substr(kProtectedPrefix.size()));
  std::optional<std::string> clear;
  if (blob && key) clear = decrypt(*blob, *key);
  // A bad Base64 body, a missing key or a failed decryption all keep the stored text verbatim and
  // mark it unreadable.
  if (!clear) return StoredPassword{{}, std::string(stored), true};
  return StoredPassword{std::move(*clear), std::string(stored), false};
}

StoredPassword read_stored_password(std::string_view stored, const ProtectionKeySource& source) {
  if (!has_protected_prefix(stored)) return StoredPassword{std::string(stored), {}, false};
  // create is false: reading passwords never makes a secret file. Without a key, a protected text
  // is only marked unreadable.
  Expected<std::string, std::string> key = protection_key(source, false);
  return read_stored_password_with_key(stored, key ? std::optional(std::move(*key)) : std::nullopt);
}

}  // namespace omra
