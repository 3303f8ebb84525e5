/*
 * Provides number grouping, template filling, Unicode upper case and trimming for the window's
 * texts. upper_text decodes UTF-8 one character at a time and maps each through to_upper, which
 * handles ASCII itself and asks a private C.UTF-8 locale for the rest. group_thousands builds the
 * negative form through fill_template.
 */
#include "ui_main/toolkit/format.h"

#include <locale.h>
#include <wctype.h>

#include <cstddef>

#include "data/utf8.h"

namespace omra {
namespace {

// The C library's full Unicode case table, without touching the process-wide locale.
// Made once and never freed; null when the locale is not installed (ASCII only then).
locale_t utf8_locale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

char32_t to_upper(char32_t cp) {
  // ASCII is mapped without the locale, so it is upper-cased even when C.UTF-8 is not installed.
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 0x20 : cp;
  const locale_t loc = utf8_locale();
  if (loc == static_cast<locale_t>(nullptr)) return cp;
  const auto up = towupper_l(static_cast<wint_t>(cp), loc);
  // A result past U+10FFFF is not a Unicode character, so the original is kept.
  return up > 0x10FFFF ? cp : static_cast<char32_t>(up);
}

}  // namespace

std::string group_thousands(std::int64_t value) {
  // Unsigned negation keeps the magnitude of the most negative value.
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 1);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // after is the number of digits left from i on, so a dot goes before each digit that starts a
    // group of three: 1234567 has 7 digits, and dots go before i=1 (after 6) and i=4 (after 3),
    // giving 1.234.567.
    const std::size_t after = digits.size() - i;
    if (i != 0 && after % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  // The sign goes on after grouping, so it is never taken for a digit of a group.
  return value < 0 ? fill_template("-{}", {grouped}) : grouped;
}

std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args) {
  std::string out;
  std::size_t extra = 0;
  for (auto a : args) extra += a.size();
  out.reserve(tmpl.size() + extra);
  auto next = args.begin();
  std::size_t i = 0;
  while (i < tmpl.size()) {
    // compare reads only the bytes that remain, so a lone "{" at the end is copied as text; once
    // the arguments run out, every later "{}" is copied unchanged.
    if (next != args.end() && tmpl.compare(i, 2, "{}") == 0) {
      out += *next++;
      i += 2;
    } else {
      out += tmpl[i++];
    }
  }
  return out;
}

std::string upper_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Char c = decode_utf8(s, i);
    // A length of 0 marks a byte that is not valid UTF-8: it is copied unchanged, and decoding
    // resumes at the next byte.
    if (c.len == 0) {
      out += s[i++];
      continue;
    }
    append_utf8(out, to_upper(c.cp));
    i += c.len;
  }
  return out;
}

std::string_view trim_blanks(std::string_view s) {
  return trim_unicode_space(s);
}

}  // namespace omra
