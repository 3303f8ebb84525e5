#pragma once

#include <string>
#include <string_view>

namespace omra {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool is_valid_utf8(std::string_view s);

// Describes the first fault of malformed UTF-8, for error messages; empty when valid.
std::string utf8_error(std::string_view s);

}  // namespace omra
