#include "toolkit/format.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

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
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 0x20 : cp;
  const locale_t loc = utf8_locale();
  if (loc == static_cast<locale_t>(nullptr)) return cp;
  const auto up = towupper_l(static_cast<wint_t>(cp), loc);
  return up > 0x10FFFF ? cp : static_cast<char32_t>(up);
}

// Unsigned negation keeps the magnitude of the most negative value.
std::uint64_t magnitude_of(std::int64_t value) {
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

struct Unit {
  std::uint64_t size;
  std::string_view name;
};
// Largest first. Shorter than the grouped digits from a million up; below, the digits are the
// shortest. A figure is first written in tỷ at most, as the game writes it; the larger units
// come only when those forms are still too wide.
constexpr Unit kUnits[] = {{1'000'000'000'000'000'000, "tỷ tỷ"},
                           {1'000'000'000'000'000, "triệu tỷ"},
                           {1'000'000'000'000, "nghìn tỷ"},
                           {1'000'000'000, "tỷ"},
                           {1'000'000, "triệu"}};
constexpr std::size_t kTy = 3;  // index of "tỷ"

// short_figure with units up to kUnits[largest].
std::string short_figure_in(std::int64_t value, int decimals, std::size_t largest) {
  const std::uint64_t magnitude = magnitude_of(value);
  for (std::size_t k = largest; k < std::size(kUnits); ++k) {
    const Unit& u = kUnits[k];
    if (magnitude < u.size) continue;
    // The whole part fits a signed value: the magnitude is at most 2^63, the unit a million.
    std::string out = group_thousands(static_cast<std::int64_t>(magnitude / u.size));
    std::uint64_t rest = magnitude % u.size;
    std::string digits;
    for (int d = 0; d < decimals; ++d) {
      // rest < u.size <= 10^18, so rest * 10 still fits 64 bits.
      rest *= 10;
      digits += static_cast<char>('0' + rest / u.size);
      rest %= u.size;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "," + digits;
    out = fill_template("{} {}", {out, u.name});
    return value < 0 ? fill_template("-{}", {out}) : out;
  }
  return group_thousands(value);
}

template <class It>
std::string fill_range(std::string_view tmpl, It next, It end) {
  std::string out;
  std::size_t extra = 0;
  for (It a = next; a != end; ++a) extra += std::string_view(*a).size();
  out.reserve(tmpl.size() + extra);
  std::size_t i = 0;
  while (i < tmpl.size()) {
    if (next != end && tmpl.compare(i, 2, "{}") == 0) {
      out += *next++;
      i += 2;
    } else {
      out += tmpl[i++];
    }
  }
  return out;
}

}  // namespace

std::string group_thousands(std::int64_t value) {
  const std::string digits = std::to_string(magnitude_of(value));
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 1);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t after = digits.size() - i;
    if (i != 0 && after % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return value < 0 ? fill_template("-{}", {grouped}) : grouped;
}

std::string short_figure(std::int64_t value, int decimals) {
  return short_figure_in(value, decimals, kTy);
}

std::vector<std::string> shorter_forms(std::string_view tmpl,
                                       std::initializer_list<std::int64_t> figures) {
  std::vector<std::string> forms;
  std::uint64_t largest = 0;
  for (std::int64_t v : figures) largest = std::max(largest, magnitude_of(v));
  if (largest < kUnits[std::size(kUnits) - 1].size) return forms;
  // In tỷ at most first, then in each larger unit a figure reaches.
  for (std::size_t cap = kTy + 1; cap-- > 0;) {
    if (cap < kTy && largest < kUnits[cap].size) break;
    for (int decimals = 2; decimals >= 0; --decimals) {
      std::vector<std::string> parts;
      for (std::int64_t v : figures) parts.push_back(short_figure_in(v, decimals, cap));
      std::string form = fill_range(tmpl, parts.begin(), parts.end());
      if (std::find(forms.begin(), forms.end(), form) == forms.end())
        forms.push_back(std::move(form));
    }
  }
  return forms;
}

std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args) {
  return fill_range(tmpl, args.begin(), args.end());
}

std::string upper_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Char c = decode_utf8(s, i);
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
