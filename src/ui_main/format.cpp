/*
 * UTF-8 text helpers for display. decode reads one validated code point and encode writes one
 * back; upper_text and trim_blanks walk a string through decode and keep any malformed byte as it
 * is. group_thousands puts a dot between groups of three digits, and fill_template replaces each
 * "{}" with the next argument in order.
 */
#include "ui_main/format.h"

#include <locale.h>
#include <wctype.h>

#include <cstddef>

namespace omra {
namespace {

// One decoded code point and its length in bytes; length 0 means a malformed byte.
struct Decoded {
  char32_t cp = 0;
  std::size_t len = 0;
};

// The caller keeps i < s.size(). Example: bytes C3 A9 give lead bits 0x03 and continuation bits
// 0x29, so cp = 0x03 << 6 | 0x29 = 0xE9 with len 2.
Decoded decode(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return {c, 1};
  std::size_t len = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    return {};
  }
  if (i + len > s.size()) return {};
  for (std::size_t k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Rejects encodings longer than needed, such as C0 80 for zero, so each code point has only one
  // accepted form.
  const bool overlong =
      (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len};
}

// Expects cp to be at most 0x10FFFF, which decode and to_upper both keep.
void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The C library's full Unicode case table, without touching the process-wide locale.
// Made once and never freed; null when the locale is not installed (ASCII only then).
locale_t utf8_locale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

char32_t to_upper(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 0x20 : cp;
  const locale_t loc = utf8_locale();
  if (loc == static_cast<locale_t>(nullptr)) return cp;
  const auto up = towupper_l(static_cast<wint_t>(cp), loc);
  return up > 0x10FFFF ? cp : static_cast<char32_t>(up);
}

// These are the Unicode White_Space characters.
bool is_blank(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

// Example: -1234567 gives the digits 1234567; dots go before the positions with 6 and with 3
// digits left, giving -1.234.567.
std::string group_thousands(std::int64_t value) {
  // Unsigned negation keeps the magnitude of the most negative value.
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 1);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t after = digits.size() - i;
    if (i != 0 && after % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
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
    // Placeholders beyond the argument count stay literal and extra arguments are dropped: ("{} /
    // {}", {"a"}) gives "a / {}".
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
    const Decoded d = decode(s, i);
    // A malformed byte is copied and skipped on its own, so no input byte is lost.
    if (d.len == 0) {
      out += s[i++];
      continue;
    }
    encode(to_upper(d.cp), out);
    i += d.len;
  }
  return out;
}

// Returns a view into s, valid only while s's storage lives; an input that is all blank gives an
// empty view.
std::string_view trim_blanks(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const Decoded d = decode(s, begin);
    // A malformed byte counts as text and ends the leading trim.
    if (d.len == 0 || !is_blank(d.cp)) break;
    begin += d.len;
  }
  std::size_t end = begin;
  std::size_t i = begin;
  while (i < s.size()) {
    const Decoded d = decode(s, i);
    const std::size_t len = d.len == 0 ? 1 : d.len;
    // end marks the position just past the last non-blank character, so trailing blanks fall
    // outside the result.
    if (d.len == 0 || !is_blank(d.cp)) end = i + len;
    i += len;
  }
  return s.substr(begin, end - begin);
}

}  // namespace omra
