#pragma once
// Seconds east of UTC, asked of the system once; the game's home zone UTC+7 when that fails.

#include <cstdint>
#include <string_view>

namespace omra {

inline constexpr std::int64_t kFallbackUtcOffset = 25200;

// Reads the output of `date +%z` ("+0700" and the like).
std::int64_t parse_utc_offset(std::string_view output);

// Runs `date +%z` and parses what it prints.
std::int64_t local_utc_offset();

// Computed once on first use, then read-only.
std::int64_t utc_offset();

}  // namespace omra
