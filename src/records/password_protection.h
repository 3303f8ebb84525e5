#pragma once
// Passwords in accounts.json are stored protected so that only the same user on the same
// machine can recover them: AES-256-GCM under a key derived from a per-user secret file (32
// random bytes, mode 0600, created on first use) and the machine id. Stored text: a fixed
// prefix, then Base64 of nonce | ciphertext | tag.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/expected.h"

namespace omra {

inline constexpr std::string_view kProtectedPrefix = "omra-protected:v1:";

struct ProtectionKeySource {
  // Directory of the per-user secret file; empty = no key can be had.
  std::filesystem::path secret_dir;
  std::filesystem::path machine_id_path = "/etc/machine-id";
};

// $XDG_CONFIG_HOME/auto-omra when that is an absolute path, else $HOME/.config/auto-omra.
ProtectionKeySource default_key_source();

// The 32-byte key, creating the secret file when it does not exist yet (and `create` is set),
// or why no secret can be read or made.
Expected<std::string, std::string> protection_key(const ProtectionKeySource& source, bool create);

// Whether the secret file, as it lies on disk now, may be used: a regular file of this user
// with no access for group or others, or no file at all. When it is refused, why ("<path>:
// <why>"). A refused file is never used, changed or replaced.
Expected<void, std::string> check_key_file(const ProtectionKeySource& source);

// The protected form of a password, or why no key can be had.
Expected<std::string, std::string> protect_password(std::string_view clear,
                                                    const ProtectionKeySource& source);
// With the key given (a save protects many passwords under one key).
std::string protect_with_key(std::string_view clear, const std::string& key);

bool has_protected_prefix(std::string_view stored);

struct StoredPassword {
  // The password to log in with (empty when unreadable).
  std::string password;
  // The text to write back at the next save; empty for a clear-text password of an older
  // file, which the next save protects.
  std::string protected_text;
  // A protected text that cannot be recovered here: kept verbatim, never sent.
  bool unreadable = false;
};

// Text with the prefix is unprotected (or found unreadable); any other text is the clear-text
// password of an older file.
StoredPassword read_stored_password(std::string_view stored, const ProtectionKeySource& source);
StoredPassword read_stored_password_with_key(std::string_view stored,
                                             const std::optional<std::string>& key);

}  // namespace omra
