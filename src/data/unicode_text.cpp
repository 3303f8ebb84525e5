#include "data/unicode_text.h"

#include <utf8proc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "data/utf8.h"

namespace omra {
namespace {

std::string compose(std::string_view s, bool& ok) {
  utf8proc_uint8_t* out = nullptr;
  const utf8proc_ssize_t n = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(s.data()), static_cast<utf8proc_ssize_t>(s.size()),
      &out, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
  ok = n >= 0;
  if (!ok) return std::string(s);
  return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

// Whether a code point with a canonical decomposition composes back to itself (most letters
// with marks do; singletons such as the Ångström sign and excluded forms do not), worked out
// once per code point of the first two planes: texts are drawn every frame.
bool composes_to_itself(char32_t cp) {
  static std::atomic<std::uint8_t> known[kLastDrawnCodePoint + 1];  // 0 unknown, 1 yes, 2 no
  if (cp <= kLastDrawnCodePoint) {
    const std::uint8_t k = known[cp].load(std::memory_order_relaxed);
    if (k != 0) return k == 1;
  }
  std::string one;
  append_utf8(one, cp);
  bool ok = false;
  const bool same = compose(one, ok) == one;
  if (cp <= kLastDrawnCodePoint) known[cp].store(same ? 1 : 2, std::memory_order_relaxed);
  return same;
}

// True when NFC leaves the code point as it is and composes nothing with it: a starter that is
// never the second of a composition and is in composed form itself. A text made only of such
// code points is in NFC already.
bool stays_composed(char32_t cp) {
  const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(cp));
  if (p->combining_class != 0) return false;
  // The library marks the second code point of a composition pair with the top bit; Hangul
  // vowels and trailing consonants compose by rule.
  if (p->comb_index != UINT16_MAX && (p->comb_index & 0x8000) != 0) return false;
  if (p->boundclass == UTF8PROC_BOUNDCLASS_V || p->boundclass == UTF8PROC_BOUNDCLASS_T)
    return false;
  if (p->decomp_seqindex == UINT16_MAX || p->decomp_type != 0) return true;
  return composes_to_itself(cp);
}

bool surely_nfc(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char c = decode_utf8(s, at);
    if (c.len == 0 || !stays_composed(c.cp)) return false;
    at += c.len;
  }
  return true;
}

}  // namespace

std::string nfc(std::string_view s) {
  if (surely_nfc(s)) return std::string(s);
  bool ok = false;
  return compose(s, ok);
}

std::string display_text(std::string_view s) {
  std::string composed = nfc(s);
  std::string out;
  std::size_t kept = 0;  // bytes of `composed` before `at` already in `out`
  for (std::size_t at = 0; at < composed.size();) {
    const Utf8Char c = decode_utf8(composed, at);
    if (c.len == 0) {
      ++at;
      continue;
    }
    if (c.cp > kLastDrawnCodePoint && is_default_ignorable(c.cp)) {
      out.append(composed, kept, at - kept);
      kept = at + c.len;
    }
    at += c.len;
  }
  if (kept == 0) return composed;
  out.append(composed, kept, std::string::npos);
  return out;
}

bool is_default_ignorable(char32_t cp) {
  return cp <= 0x10FFFF && utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->ignorable;
}

const std::vector<CodeRange>& default_ignorable_ranges() {
  static const std::vector<CodeRange>* const ranges = [] {
    auto* out = new std::vector<CodeRange>();
    for (char32_t cp = 0; cp <= kLastDrawnCodePoint; ++cp) {
      if (!is_default_ignorable(cp)) continue;
      if (!out->empty() && out->back().last + 1 == cp) {
        out->back().last = cp;
      } else {
        out->push_back({cp, cp});
      }
    }
    return out;
  }();
  return *ranges;
}

std::size_t cluster_boundary_before(std::string_view s, std::size_t at) {
  if (at >= s.size()) return s.size();
  std::size_t boundary = 0;
  utf8proc_int32_t state = 0;
  utf8proc_int32_t previous = -1;
  for (std::size_t i = 0; i < at;) {
    const Utf8Char c = decode_utf8(s, i);
    const std::size_t len = c.len == 0 ? 1 : c.len;
    if (c.len == 0) {
      // A malformed byte breaks on both sides.
      boundary = i;
      previous = -1;
      state = 0;
    } else {
      const auto cp = static_cast<utf8proc_int32_t>(c.cp);
      if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) boundary = i;
      previous = cp;
    }
    i += len;
    if (i > at) break;
    if (i == at) {
      // `at` itself is a boundary when the next code point starts a cluster.
      const Utf8Char next = decode_utf8(s, at);
      if (next.len == 0 || previous < 0 ||
          utf8proc_grapheme_break_stateful(previous, static_cast<utf8proc_int32_t>(next.cp),
                                           &state))
        return at;
    }
  }
  return boundary;
}

}  // namespace omra
