/*
 * Turns a quest's target or progress into a double for comparison: numbers convert directly, texts
 * go through a strict whole-text float grammar checked by hand before std::from_chars parses them,
 * and anything else is 0. A text outside a double's range becomes infinity or 0, decided from its
 * decimal exponent.
 */
#include <charconv>
#include <limits>
#include <string>

#include "data/saturating.h"
#include "engine/quests.h"

namespace omra {
namespace {

// Only `a` is folded to lower case, so `b` must already be lower case, as the literals passed here
// are.
bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != b[i]) return false;
  }
  return true;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whole-text float: [sign] (digits [. digits*] | . digits) [(e|E) [sign] digits], or
// inf / infinity / nan. No blanks, no hex.
double parse_float_text(std::string_view s) {
  bool negative = false;
  // The sign is taken off first because std::from_chars does not accept a leading '+'; it is put
  // back on the result at the end.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (equals_nocase(s, "inf") || equals_nocase(s, "infinity"))
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  if (equals_nocase(s, "nan")) return std::numeric_limits<double>::quiet_NaN();

  std::size_t i = 0;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
  }
  // A text without any digit before the exponent, such as "." or "e5", gives 0.
  if (int_digits + frac_digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return 0;
  }
  // Trailing characters of any kind, such as "1x" or "1 ", make the whole text 0.
  if (i != s.size()) return 0;

  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: decide by where the first non-zero digit stands.
    std::int64_t exponent = 0;
    const std::size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
      std::string_view digits = s.substr(e + 1);
      const bool exp_negative = !digits.empty() && digits.front() == '-';
      if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
      // The saturating helpers keep a very long exponent text from overflowing the int64 sum.
      for (const char c : digits) exponent = sat_add(sat_mul(exponent, 10), c - '0');
      if (exp_negative) exponent = sat_sub(0, exponent);
    }
    const std::string_view mantissa = s.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    std::int64_t position = 0;  // decimal exponent of the first non-zero digit, plus one
    if (first != std::string_view::npos) {
      const std::size_t dot = point == std::string_view::npos ? mantissa.size() : point;
      position = first < dot ? static_cast<std::int64_t>(dot - first)
                             : -static_cast<std::int64_t>(first - dot - 1);
    }
    // Example: "1e400" has position 1 and exponent 400, so 401 > 0 gives infinity; "0.001e-400"
    // has position -2 and exponent -400, so it gives 0.
    value = sat_add(exponent, position) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != s.data() + s.size()) {
    return 0;
  }
  return negative ? -value : value;
}

}  // namespace

double quest_number(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      return parse_float_text(v.get_ref<const std::string&>());
    case Json::value_t::number_integer:
      return static_cast<double>(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<double>(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return v.get<double>();
    default:
      return 0;
  }
}

}  // namespace omra
