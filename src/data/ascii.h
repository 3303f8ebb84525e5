#pragma once
// ASCII-only case folding for protocol tokens (host names, schemes, header names), which must
// not depend on the process locale.

#include <cstddef>
#include <string_view>

namespace omra {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Equal when ASCII letters are compared without their case; other bytes must match exactly.
constexpr bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

}  // namespace omra
