/*
 * Finds the local UTC offset in seconds by running `date +%z` once and parsing its five
 * characters. It falls back to kFallbackUtcOffset when the command or its text is unusable.
 */
#include "data/utc_offset.h"

#include <string>

#include "data/process.h"
#include "data/utf8.h"

namespace omra {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Two characters: two digits, or a sign and one digit.
bool parse_two(std::string_view s, std::int64_t& out) {
  bool neg = false;
  std::int64_t v = 0;
  std::size_t i = 0;
  // A sign takes the first of the two characters: "-5" gives -5, and "07" gives 7.
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    i = 1;
  }
  for (; i < 2; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace

std::int64_t parse_utc_offset(std::string_view output) {
  if (!is_valid_utf8(output)) return kFallbackUtcOffset;
  while (!output.empty() && is_space(output.front())) output.remove_prefix(1);
  while (!output.empty() && is_space(output.back())) output.remove_suffix(1);
  // "+0700" gives h=7 and m=0, so 25200 seconds. "-0330" gives -(3*3600+30*60) = -12600.
  if (output.size() != 5) return kFallbackUtcOffset;
  // A field that starts inside a multi-byte character cannot be cut out: not usable.
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  if (continuation(output[1]) || continuation(output[3])) return kFallbackUtcOffset;
  std::int64_t h = 7;
  std::int64_t m = 0;
  // Each field falls back on its own: hours to 7, minutes to 0.
  if (!parse_two(output.substr(1, 2), h)) h = 7;
  if (!parse_two(output.substr(3, 2), m)) m = 0;
  const std::int64_t secs = h * 3600 + m * 60;
  return output[0] == '-' ? -secs : secs;
}

std::int64_t local_utc_offset() {
  const auto out = run_capture({"date", "+%z"});
  if (!out) return kFallbackUtcOffset;
  return parse_utc_offset(*out);
}

std::int64_t utc_offset() {
  // The static runs date only on the first call, and C++ initializes it once even under concurrent
  // callers.
  static const std::int64_t kOffset = local_utc_offset();
  return kOffset;
}

}  // namespace omra
