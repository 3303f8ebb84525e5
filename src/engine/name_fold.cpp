#include "engine/name_fold.h"

#include "data/utf8.h"

namespace omra {
namespace {

char32_t lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // Latin Extended-A pairs upper/lower as even/odd, except the run U+0139..U+0148 and
  // U+0179..U+017E, which pair odd/even.
  if (c >= 0x100 && c <= 0x137) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  // Ơ and Ư.
  if (c == 0x1A0 || c == 0x1AF) return c + 1;
  // Latin Extended Additional (ạ, ả, ấ … ỹ) pairs even/odd, outside U+1E96..U+1E9F.
  if (c >= 0x1E00 && c <= 0x1EFF && !(c >= 0x1E96 && c <= 0x1E9F)) return c | 1;
  return c;
}

}  // namespace

std::string_view trim_space(std::string_view s) {
  return trim_unicode_space(s);
}

std::string fold_name(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool pending_space = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Char c = decode_utf8(s, i);
    if (c.len != 0 && is_unicode_space(c.cp)) {
      pending_space = !out.empty();
      i += c.len;
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    if (c.len == 0) {
      out += s[i++];  // not UTF-8: kept as it is
      continue;
    }
    append_utf8(out, lower(c.cp));
    i += c.len;
  }
  return out;
}

}  // namespace omra
