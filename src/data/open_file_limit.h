#pragma once
// The process's open-file limit: raised once at start, so many accounts fit, and named in the
// text of a request that fails for want of descriptors, which is this machine's fault and not
// the network's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace omra {

struct OpenFileLimit {
  std::uint64_t soft = 0;
  std::uint64_t hard = 0;
};

// Descriptors that a running account may need at most (its connections, a name lookup, the chat
// link and a portrait download, with room to spare), and those the program needs whatever the
// number of accounts.
inline constexpr std::uint64_t kDescriptorsPerAccount = 8;
inline constexpr std::uint64_t kDescriptorsBase = 64;

// The current limit; nothing when it cannot be read.
std::optional<OpenFileLimit> open_file_limit();

// Raises the soft limit to the hard one; returns the limit in force afterwards.
std::optional<OpenFileLimit> raise_open_file_limit();

// What `accounts` accounts may need, and how many accounts fit in `limit` descriptors.
std::uint64_t descriptors_needed(std::size_t accounts);
std::uint64_t accounts_that_fit(std::uint64_t limit);

// The start-up warning when the hard limit is below what `accounts` accounts may need, else
// nothing.
std::optional<std::string> open_file_limit_warning(const OpenFileLimit& limit,
                                                   std::size_t accounts);

// EMFILE (this process's limit) or ENFILE (the system's).
bool is_descriptor_shortage(int err);
// The failure text for `err` (EMFILE or ENFILE), naming the limit in force.
std::string descriptor_shortage_text(int err);
// Whether this process can open no descriptor now: EMFILE or ENFILE, else 0. For failures
// whose own errno is lost inside a library (a certificate file that could not be opened).
int probe_descriptor_shortage();

}  // namespace omra
