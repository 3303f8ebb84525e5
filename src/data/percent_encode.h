#pragma once
// Percent-encoding for a piece of a URL path or query.

#include <string>
#include <string_view>

namespace omra {

// A-Z, a-z, 0-9, "-", ".", "_" and "~" stay; every other byte becomes "%" and two upper-case
// hexadecimal digits.
std::string percent_encode(std::string_view text);

}  // namespace omra
