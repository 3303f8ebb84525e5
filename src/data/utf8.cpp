/*
 * Decodes and checks UTF-8 by hand. decode_utf8 reads one code point and returns length 0 for a
 * malformed, overlong, surrogate or out-of-range sequence. The validators and trim_unicode_space
 * walk a string with it. utf8_maximal_subpart measures how many bytes of a bad sequence belong
 * together.
 */
#include "data/utf8.h"

namespace omra {
namespace {

// Offset of the first malformed sequence, or npos.
std::size_t first_fault(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t len = decode_utf8(s, i).len;
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

}  // namespace

Utf8Char decode_utf8(std::string_view s, std::size_t at) {
  // at must be below s.size(). A zero length means malformed, and callers advance past it
  // themselves.
  const auto c = static_cast<unsigned char>(s[at]);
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
  // A lead too close to the end for its length is malformed and is not read past.
  if (len > s.size() - at) return {};
  for (std::size_t k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[at + k]);
    if ((cc & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (cc & 0x3F);
  }
  // C0 80 decodes to 0 with len 2, which is below 0x80, so it is rejected as overlong.
  const bool overlong =
      (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len};
}

std::size_t utf8_maximal_subpart(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  // The continuation bytes the lead asks for, and the range of the first of them.
  std::size_t need = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;   // no overlong form
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    // Any other lead, ASCII included, is a subpart of one byte.
    return 1;
  }
  std::size_t len = 1;
  // Stops at the first byte out of range or at the end of s. E0 80 gives 1, since 80 is below A0.
  // E2 82 41 gives 2.
  for (std::size_t k = 0; k < need && at + len < s.size(); ++k, ++len) {
    const auto c = static_cast<unsigned char>(s[at + len]);
    if (c < low || c > high) break;
    low = 0x80;
    high = 0xBF;
  }
  return len;
}

// U+20AC takes the three-byte branch: E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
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

bool is_unicode_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

std::string_view trim_unicode_space(std::string_view s) {
  // A malformed byte ends the leading run. Trailing spaces are found by a forward walk that keeps
  // end just past the last non-space or malformed byte.
  std::size_t begin = 0;
  while (begin < s.size()) {
    const Utf8Char c = decode_utf8(s, begin);
    if (c.len == 0 || !is_unicode_space(c.cp)) break;
    begin += c.len;
  }
  std::size_t end = begin;
  std::size_t i = begin;
  while (i < s.size()) {
    const Utf8Char c = decode_utf8(s, i);
    const std::size_t len = c.len == 0 ? 1 : c.len;
    if (c.len == 0 || !is_unicode_space(c.cp)) end = i + len;
    i += len;
  }
  return s.substr(begin, end - begin);
}

std::string utf8_error(std::string_view s) {
  const std::size_t at = first_fault(s);
  if (at == std::string_view::npos) return {};
  // The offset is in bytes and names only the first bad sequence.
  return "invalid utf-8 sequence at byte " + std::to_string(at);
}

bool is_valid_utf8(std::string_view s) {
  return first_fault(s) == std::string_view::npos;
}

}  // namespace omra
